#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QtGlobal>

class QPainter;

// The light look of the settings window, its pages and dialogs: colours
// (ARGB), sizes and fonts that the shared controls draw with. One place, so
// every control and page agrees on the accent and the greys.
namespace AppTheme {

// Colours, 32-bit ARGB.
inline constexpr quint32 accent = 0xFF2374D9;
inline constexpr quint32 canvas = 0xFFF5F7FA;       // scaffold, dialog background
inline constexpr quint32 surface = 0xFFFFFFFF;      // cards
inline constexpr quint32 outline = 0xFFD7DFEA;
inline constexpr quint32 cardBorder = 0x99D7DFEA;   // 0.8 wide
inline constexpr quint32 divider = 0x99D7DFEA;
inline constexpr quint32 textPrimary = 0xDE000000;  // black at 87%
inline constexpr quint32 textSecondary = 0xFF667085;
inline constexpr quint32 listTitle = 0xFF202B3C;
inline constexpr quint32 subtitle = 0xFF7A8190;
inline constexpr quint32 hoverFill = 0xFFE8EDF5;
inline constexpr quint32 pressedFill = 0xFFDDE5F0;
inline constexpr quint32 selectedFill = 0xFFE5EFFC;
inline constexpr quint32 inputFill = 0xFFF0F3F8;
inline constexpr quint32 disabledOutline = 0xFFE4E8EF;

// Slider.
inline constexpr quint32 sliderActive = accent;
inline constexpr quint32 sliderInactive = 0xFFDCE6F4;
inline constexpr quint32 sliderOverlay = 0x1F2374D9;
inline constexpr double sliderTrackHeight = 4;
inline constexpr double sliderThumbRadius = 9;

// Switch (the disabled state wins over the selected one).
inline constexpr quint32 switchThumbOn = 0xFFFFFFFF;
inline constexpr quint32 switchThumbOff = 0xFFF8FAFC;
inline constexpr quint32 switchTrackDisabled = 0xFFE4E8EF;
inline constexpr quint32 switchTrackOn = accent;
inline constexpr quint32 switchTrackOff = 0xFFCDD5DF;

// Radio mark (the disabled state wins over the selected one).
inline constexpr quint32 radioDisabled = 0xFFE4E8EF;
inline constexpr quint32 radioSelected = accent;
inline constexpr quint32 radioUnselected = 0xFF667085;

// Dialog surface.
inline constexpr quint32 dialogBackground = canvas;
inline constexpr double dialogRadius = 12;
inline constexpr double dialogElevation = 18;
inline constexpr quint32 barrier = 0x8A000000;  // the dimming outside a modal dialog

// The interface face; the settings look names it, the system substitutes.
inline constexpr const char *fontFamily = "微软雅黑";

QColor color(quint32 argb);
// The colour with its alpha multiplied by opacity (0..1).
QColor color(quint32 argb, double opacity);

// The interface face at a pixel size and weight (QFont::Weight, 100..900).
QFont font(double pixelSize, int weight = 400);

// A soft shadow under a rounded rectangle, as material elevation draws it:
// blurred by about the elevation, shifted down a little. Cached by size.
void paintShadow(QPainter &painter, const QRectF &rect, double radius, double elevation);

}  // namespace AppTheme

#pragma once
#include "design/settings_page_theme.h"
#include "generated/intl/ui_font_family.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QtGlobal>

class QAbstractScrollArea;
class QScrollArea;
class QWidget;
class QPainter;

// What the shared controls draw with: the settings look's colours
// (SettingsPageTheme) and the few of the controls' own (ARGB), fonts and the
// card shadow.
namespace AppTheme {

// Colours, 32-bit ARGB.
inline constexpr quint32 accent = SettingsPageTheme::accent;
inline constexpr quint32 canvas = SettingsPageTheme::scaffold;  // also the dialog background
inline constexpr quint32 surface = SettingsPageTheme::card;
inline constexpr quint32 outline = SettingsPageTheme::outline;
inline constexpr quint32 cardBorder = SettingsPageTheme::cardBorder;
inline constexpr quint32 divider = SettingsPageTheme::divider;
inline constexpr quint32 textPrimary = 0xDE000000;  // black at 87%
inline constexpr quint32 textSecondary = SettingsPageTheme::hint;
inline constexpr quint32 listTitle = SettingsPageTheme::listTitle;
inline constexpr quint32 subtitle = 0xFF7A8190;
inline constexpr quint32 hoverFill = 0xFFE8EDF5;
inline constexpr quint32 pressedFill = 0xFFDDE5F0;
inline constexpr quint32 selectedFill = 0xFFE5EFFC;
inline constexpr quint32 inputFill = SettingsPageTheme::inputFill;
inline constexpr quint32 disabledOutline = SettingsPageTheme::inputDisabledBorder;

// Slider.
inline constexpr quint32 sliderActive = accent;
inline constexpr quint32 sliderInactive = SettingsPageTheme::sliderInactive;
inline constexpr quint32 sliderOverlay = SettingsPageTheme::sliderOverlay;
inline constexpr double sliderTrackHeight = SettingsPageTheme::sliderTrackHeight;
inline constexpr double sliderThumbRadius = SettingsPageTheme::sliderThumbRadius;

// Dialog surface.
inline constexpr quint32 dialogBackground = canvas;
inline constexpr double dialogRadius = SettingsPageTheme::dialogRadius;
inline constexpr double dialogElevation = SettingsPageTheme::dialogElevation;
inline constexpr quint32 barrier = 0x8A000000;  // the dimming outside a modal dialog

// The interface face; the settings look names it, the system substitutes.
inline constexpr const char *fontFamily = intl::uiFontFamily;

QColor color(quint32 argb);
// The colour with its alpha multiplied by opacity (0..1).
QColor color(quint32 argb, double opacity);

// The interface face at a pixel size and weight (QFont::Weight, 100..900).
QFont font(double pixelSize, int weight = 400);

// A soft shadow under a rounded rectangle, as material elevation draws it:
// blurred by about the elevation, shifted down a little. Cached by size.
void paintShadow(QPainter &painter, const QRectF &rect, double radius, double elevation);

// A card without shadow: the surface colour inside a thin border, corners
// rounded by radius.
void paintPlainCard(QPainter &painter, const QRectF &rect, double radius);

// Thin rounded scroll bars on a transparent track, and no painted
// background behind the scrolled widget.
void styleScrollArea(QAbstractScrollArea *area);

// A frameless scroll area in that style that scrolls content vertically only,
// the content as wide as the area.
QScrollArea *verticalScrollArea(QWidget *content);

}  // namespace AppTheme

#pragma once
#include <QList>
#include <QtGlobal>
#include <optional>
#include <span>

// Contrast for the clock over pictures and animated backdrops: shadows for the
// date and slogan texts and for the flip digits, the surface and border colours
// of the clock page's controls, and the decoration of a digit panel. Pure
// functions of the colour of the thing drawn; the callers decide when contrast
// is wanted. Colours are ARGB.

struct ClockShadow {
    quint32 color = 0;
    double dx = 0;
    double dy = 0;
    double blur = 0;
    double spread = 0;  // box shadows only; always 0 here

    bool operator==(const ClockShadow &) const = default;
};

struct ClockPanelDecoration {
    bool gradient = false;            // true: a vertical gradient, no plain fill
    quint32 fill = 0;                 // the plain fill when gradient is false
    QList<quint32> gradientColors;    // top, middle, bottom
    QList<double> gradientStops;      // 0.0, 0.48, 1.0
    double cornerRadius = 6;
    std::optional<ClockShadow> shadow;
};

namespace ThemeContrast {

// WCAG 2.0 relative luminance of the red, green and blue channels; alpha ignored.
double luminance(quint32 argb);
// The same red, green and blue with alpha = 255 × opacity, rounded half away from zero.
quint32 withOpacity(quint32 argb, double opacity);
// src drawn source-over onto dst, the toolkit's standard blend.
quint32 sourceOver(quint32 src, quint32 dst);
// WCAG 2.0 contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(quint32 a, quint32 b);
// A text colour that reads over a backdrop made of these colours (a
// celebration's gradient): textColour when it stands out at least 4.5 to 1
// from every one of them, else white or black, whichever stands out more.
quint32 readableTextColor(quint32 textColour, std::span<const quint32> grounds);

std::optional<QList<ClockShadow>> clockTextShadows(quint32 textColour, bool enabled);
std::optional<QList<ClockShadow>> clockDigitShadows(quint32 digitColour, bool enabled, bool useSolidShadow = false);
quint32 clockControlSurfaceColor(quint32 foreground, quint32 fallback, bool overPicture, bool prominent);
quint32 clockControlBorderColor(quint32 foreground);
ClockPanelDecoration clockPanelDecoration(quint32 panelColour, bool textured);

}  // namespace ThemeContrast

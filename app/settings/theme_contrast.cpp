#include "settings/theme_contrast.h"

#include <algorithm>
#include <cmath>

namespace ThemeContrast {

namespace {

constexpr quint32 kBlack = 0xFF000000u;
constexpr quint32 kWhite = 0xFFFFFFFFu;
constexpr double kLightText = 0.45;
constexpr double kLightPanel = 0.52;

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

bool isLight(quint32 argb, double threshold) { return luminance(argb) > threshold; }

int alphaOf(quint32 argb) { return int(argb >> 24); }
quint32 withAlpha(quint32 argb, int alpha) { return (quint32(alpha) << 24) | (argb & 0x00FFFFFFu); }

}  // namespace

double luminance(quint32 argb)
{
    const int r = int((argb >> 16) & 0xFF);
    const int g = int((argb >> 8) & 0xFF);
    const int b = int(argb & 0xFF);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

quint32 withOpacity(quint32 argb, double opacity)
{
    // Work in thousandths so that values such as 0.3 × 255 = 76.5 round up as
    // written instead of falling to the binary value just below the half.
    const long permille = std::lround(std::clamp(opacity, 0.0, 1.0) * 1000.0);
    const int alpha = int((permille * 255 + 500) / 1000);
    return withAlpha(argb, alpha);
}

quint32 sourceOver(quint32 src, quint32 dst)
{
    const double as = alphaOf(src) / 255.0;
    const double ad = alphaOf(dst) / 255.0;
    const double ao = as + ad * (1.0 - as);
    if (ao <= 0.0)
        return 0;
    auto channel = [&](int shift) {
        const double cs = ((src >> shift) & 0xFF);
        const double cd = ((dst >> shift) & 0xFF);
        const double c = (cs * as + cd * ad * (1.0 - as)) / ao;
        return quint32(std::clamp(std::lround(c), 0L, 255L));
    };
    const quint32 a = quint32(std::clamp(std::lround(ao * 255.0), 0L, 255L));
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

double contrastRatio(quint32 a, quint32 b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 readableTextColor(quint32 textColour, std::span<const quint32> grounds)
{
    constexpr double kReadable = 4.5;
    auto weakest = [&](quint32 colour) {
        double ratio = 21;
        for (const quint32 ground : grounds)
            ratio = std::min(ratio, contrastRatio(colour, ground));
        return ratio;
    };
    if (weakest(textColour) >= kReadable)
        return textColour;
    return weakest(kWhite) >= weakest(kBlack) ? kWhite : kBlack;
}

std::optional<QList<ClockShadow>> clockTextShadows(quint32 textColour, bool enabled)
{
    if (!enabled)
        return std::nullopt;
    const bool light = isLight(textColour, kLightText);
    QList<ClockShadow> list;
    list.append({withOpacity(kBlack, light ? 0.5 : 0.25), 0, 1.5, 4});
    if (!light)
        list.append({withOpacity(kWhite, 0.3), 0, -0.6, 1.2});
    return list;
}

std::optional<QList<ClockShadow>> clockDigitShadows(quint32 digitColour, bool enabled, bool useSolidShadow)
{
    if (!enabled)
        return std::nullopt;
    const bool light = isLight(digitColour, kLightText);
    QList<ClockShadow> list;
    if (useSolidShadow) {
        if (light)
            list.append({withOpacity(kBlack, 0.42), 0, 2, 0});
        else
            list.append({withOpacity(kWhite, 0.32), 0, -1, 0});
        return list;
    }
    list.append({withOpacity(kBlack, light ? 0.5 : 0.28), 0, 2.2, 7});
    if (light)
        list.append({withOpacity(kBlack, 0.18), 0, -0.8, 1.8});
    else
        list.append({withOpacity(kWhite, 0.36), 0, -0.8, 1.8});
    return list;
}

quint32 clockControlSurfaceColor(quint32 foreground, quint32 fallback, bool overPicture, bool prominent)
{
    if (!overPicture)
        return fallback;
    if (isLight(foreground, kLightText))
        return withOpacity(kBlack, prominent ? 0.38 : 0.32);
    return withOpacity(kWhite, prominent ? 0.52 : 0.44);
}

quint32 clockControlBorderColor(quint32 foreground) { return withOpacity(foreground, 0.18); }

ClockPanelDecoration clockPanelDecoration(quint32 panelColour, bool textured)
{
    ClockPanelDecoration d;
    d.cornerRadius = 6;
    if (!textured) {
        d.fill = panelColour;
        return d;
    }
    const int a = alphaOf(panelColour);
    const quint32 top = withAlpha(sourceOver(withOpacity(kWhite, 0.075), panelColour), a);
    const quint32 bottom = withAlpha(sourceOver(withOpacity(kBlack, 0.1), panelColour), a);
    d.gradient = true;
    d.gradientColors = {top, panelColour, bottom};
    d.gradientStops = {0.0, 0.48, 1.0};
    if (a > 35) {
        const double opacity = isLight(panelColour, kLightPanel) ? 0.15 : 0.26;
        d.shadow = ClockShadow{withOpacity(kBlack, opacity), 0, 2.016, 4.68, 0};
    }
    return d;
}

}  // namespace ThemeContrast

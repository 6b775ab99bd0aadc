#include "settings/theme_contrast.h"

#include <gtest/gtest.h>

using namespace ThemeContrast;

TEST(ThemeContrast, OpacityRoundsHalfAwayFromZero)
{
    const std::pair<double, int> table[] = {{0.075, 19}, {0.1, 26},  {0.15, 38},  {0.18, 46}, {0.25, 64},
                                            {0.26, 66},  {0.28, 71}, {0.3, 77},   {0.32, 82}, {0.36, 92},
                                            {0.38, 97},  {0.42, 107}, {0.44, 112}, {0.5, 128}, {0.52, 133}};
    for (auto [opacity, alpha] : table)
        EXPECT_EQ(withOpacity(0xFF000000u, opacity), (quint32(alpha) << 24)) << opacity;
    EXPECT_EQ(withOpacity(0xFFFFFFFFu, 0.5), 0x80FFFFFFu);
}

TEST(ThemeContrast, TextShadows)
{
    EXPECT_FALSE(clockTextShadows(0xFFFFFFFFu, false).has_value());
    EXPECT_FALSE(clockTextShadows(0xFF000000u, false).has_value());

    const auto light = clockTextShadows(0xFFFFFFFFu, true);
    ASSERT_TRUE(light.has_value());
    ASSERT_EQ(light->size(), 1);
    EXPECT_EQ(light->at(0), (ClockShadow{0x80000000u, 0, 1.5, 4}));

    const auto dark = clockTextShadows(0xFF000000u, true);
    ASSERT_EQ(dark->size(), 2);
    EXPECT_EQ(dark->at(0), (ClockShadow{0x40000000u, 0, 1.5, 4}));
    EXPECT_EQ(dark->at(1), (ClockShadow{0x4DFFFFFFu, 0, -0.6, 1.2}));
}

TEST(ThemeContrast, TheGreysEitherSideOfTheLuminanceThresholdGetTheirShadows)
{
    // The neighbouring greys whose luminance lies at or below 0.45 and just
    // above it (no 8-bit grey sits at exactly 0.45).
    quint32 below = 0, above = 0;
    for (int g = 0; g < 256; ++g) {
        const quint32 c = 0xFF000000u | (quint32(g) << 16) | (quint32(g) << 8) | quint32(g);
        if (luminance(c) <= 0.45)
            below = c;
        else if (!above)
            above = c;
    }
    EXPECT_EQ(clockTextShadows(below, true)->size(), 2);  // dark: shadow plus highlight
    EXPECT_EQ(clockTextShadows(above, true)->size(), 1);
    EXPECT_NEAR(luminance(0xFFFFFFFFu), 1.0, 1e-12);
    EXPECT_NEAR(luminance(0xFF000000u), 0.0, 1e-12);
    EXPECT_NEAR(luminance(0x00FFFFFFu), 1.0, 1e-12);  // alpha ignored
}

TEST(ThemeContrast, DigitShadows)
{
    EXPECT_FALSE(clockDigitShadows(0xFFCCCCCCu, false, true).has_value());
    const auto solidLight = clockDigitShadows(0xFFCCCCCCu, true, true);
    ASSERT_EQ(solidLight->size(), 1);
    EXPECT_EQ(solidLight->at(0), (ClockShadow{0x6B000000u, 0, 2, 0}));
    const auto solidDark = clockDigitShadows(0xFF222222u, true, true);
    EXPECT_EQ(solidDark->at(0), (ClockShadow{0x52FFFFFFu, 0, -1, 0}));

    const auto light = clockDigitShadows(0xFFFFFFFFu, true);
    ASSERT_EQ(light->size(), 2);
    EXPECT_EQ(light->at(0), (ClockShadow{0x80000000u, 0, 2.2, 7}));
    EXPECT_EQ(light->at(1), (ClockShadow{0x2E000000u, 0, -0.8, 1.8}));
    const auto dark = clockDigitShadows(0xFF000000u, true);
    EXPECT_EQ(dark->at(0), (ClockShadow{0x47000000u, 0, 2.2, 7}));
    EXPECT_EQ(dark->at(1), (ClockShadow{0x5CFFFFFFu, 0, -0.8, 1.8}));
}

TEST(ThemeContrast, ControlColours)
{
    struct Case {
        quint32 foreground;
        bool overPicture, prominent;
        quint32 expected;
    };
    const quint32 fallback = 0x66123456u;
    const Case cases[] = {
        {0xFFFFFFFFu, false, true, fallback}, {0xFF000000u, false, false, fallback},
        {0xFFFFFFFFu, true, true, 0x61000000u}, {0xFFFFFFFFu, true, false, 0x52000000u},
        {0xFF000000u, true, true, 0x85FFFFFFu}, {0xFF000000u, true, false, 0x70FFFFFFu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clockControlSurfaceColor(c.foreground, fallback, c.overPicture, c.prominent), c.expected);
    EXPECT_EQ(clockControlBorderColor(0xFFF2FAF8u), 0x2EF2FAF8u);
}

TEST(ThemeContrast, PanelDecoration)
{
    const auto plain = clockPanelDecoration(0xFF222222u, false);
    EXPECT_FALSE(plain.gradient);
    EXPECT_EQ(plain.fill, 0xFF222222u);
    EXPECT_EQ(plain.cornerRadius, 6);
    EXPECT_FALSE(plain.shadow.has_value());

    const auto textured = clockPanelDecoration(0xFF222222u, true);
    ASSERT_TRUE(textured.gradient);
    EXPECT_EQ(textured.gradientStops, QList<double>({0.0, 0.48, 1.0}));
    ASSERT_EQ(textured.gradientColors.size(), 3);
    EXPECT_EQ(textured.gradientColors[1], 0xFF222222u);
    // 0x22 = 34: white at 19/255 over it gives about 50, black at 26/255 about 31.
    EXPECT_EQ(textured.gradientColors[0], 0xFF323232u);
    EXPECT_EQ(textured.gradientColors[2], 0xFF1F1F1Fu);
    ASSERT_TRUE(textured.shadow.has_value());
    EXPECT_EQ(*textured.shadow, (ClockShadow{0x42000000u, 0, 2.016, 4.68}));

    EXPECT_FALSE(clockPanelDecoration(0x23222222u, true).shadow.has_value());  // alpha 35
    EXPECT_TRUE(clockPanelDecoration(0x24222222u, true).shadow.has_value());   // alpha 36
    const auto translucent = clockPanelDecoration(0x66222222u, true);
    EXPECT_EQ(translucent.gradientColors[0] >> 24, 0x66u);  // the panel's alpha is kept
    EXPECT_EQ(translucent.gradientColors[2] >> 24, 0x66u);
    EXPECT_EQ(clockPanelDecoration(0xFFFFFFFFu, true).shadow->color, 0x26000000u);  // light panel
}

#include "common/test_support.h"
#include "flip_clock/control_surface.h"
#include "settings/settings_manager.h"

#include <cmath>

namespace {

TEST(ControlSurface, OverAPictureAndOverAPlainColour)
{
    struct Case {
        quint32 colour;
        bool prominent;
        bool overImage;
        quint32 fill;
        std::optional<quint32> border;
    } cases[] = {
        // Light content over a picture: a dark veil; dark content: a light one.
        {0xFFF2FAF8u, true, true, 0x61000000u, 0x2EF2FAF8u},
        {0xFFF2FAF8u, false, true, 0x52000000u, 0x2EF2FAF8u},
        {0xFF222222u, true, true, 0x85FFFFFFu, 0x2E222222u},
        {0xFF222222u, false, true, 0x70FFFFFFu, 0x2E222222u},
        // Over a plain colour: the fallback, no border, prominent or not.
        {0xFFF2FAF8u, true, false, 0x4D123456u, std::nullopt},
        {0xFF222222u, false, false, 0x4D123456u, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << " prominent " << c.prominent << " over "
                                        << c.overImage);
        const ControlSurfaceDecoration d = ControlSurface::decoration(c.colour, 22, 0x4D123456u, c.prominent,
                                                                      c.overImage);
        EXPECT_EQ(d.fill, c.fill);
        EXPECT_EQ(d.border, c.border);
        EXPECT_DOUBLE_EQ(d.radius, 22);
    }
    EXPECT_EQ(ControlSurface::selectedSegmentColor(), 0xCC2374D9u);
}

class PageSurfaces : public TestSupport::IsolatedTest {};

TEST_F(PageSurfaces, TheFourUsesFollowTheThemeAndPicture)
{
    SettingsManager::_dateColor = 0xFFFFFFFFu;
    SettingsManager::_digitColor = 0xFF111111u;
    SettingsManager::_digitBackgroundColor = 0xFF334455u;
    SettingsManager::_digitBackgroundOpacity = 128;
    SettingsManager::_backgroundImageIndex = -1;
    SettingsManager::_themeIndex = 0;  // a plain colour theme
    ASSERT_FALSE(SettingsManager::hasActiveBackgroundImage());
    EXPECT_EQ(ControlSurface::closeButton(), (ControlSurfaceDecoration{0, 22, std::nullopt}));
    EXPECT_EQ(ControlSurface::mainActionBar(), (ControlSurfaceDecoration{0, 22, std::nullopt}));
    EXPECT_EQ(ControlSurface::timeModeSelector(), (ControlSurfaceDecoration{0x4D334455u, 24, std::nullopt}));
    EXPECT_EQ(ControlSurface::bottomRowButton(), (ControlSurfaceDecoration{0x80334455u, 10, std::nullopt}));

    SettingsManager::_themeIndex = 26;  // the first picture theme
    ASSERT_TRUE(SettingsManager::hasActiveBackgroundImage());
    EXPECT_EQ(ControlSurface::closeButton(), (ControlSurfaceDecoration{0x52000000u, 22, 0x2EFFFFFFu}));
    EXPECT_EQ(ControlSurface::mainActionBar(), (ControlSurfaceDecoration{0x61000000u, 22, 0x2EFFFFFFu}));
    EXPECT_EQ(ControlSurface::bottomRowButton(), (ControlSurfaceDecoration{0x85FFFFFFu, 10, 0x2E111111u}));
}

TEST(TopRowAlignment, KeepsTheRowClearOfTheInset)
{
    EXPECT_DOUBLE_EQ(MobileClockControlsLayout::topRowAlignment(0, 800), -0.85);
    EXPECT_NEAR(MobileClockControlsLayout::topRowAlignment(100, 800), -0.695, 1e-12);
    EXPECT_DOUBLE_EQ(MobileClockControlsLayout::topRowAlignment(0, 0), -0.85);
    EXPECT_DOUBLE_EQ(MobileClockControlsLayout::topRowAlignment(0, std::nan("")), -0.85);
}

}  // namespace

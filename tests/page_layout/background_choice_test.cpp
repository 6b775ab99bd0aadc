#include "page_layout_fixture.h"

#include "flip_clock/clock_background_view.h"

namespace {

using Kind = BackgroundChoice::Kind;

class BackgroundChoiceTest : public PageLayoutTest {};

// What the background shows, in the order the page looks: the theme's
// picture, a selected picture, the theme's atmosphere, the colour.
TEST_F(BackgroundChoiceTest, IdentityByWhatIsBehindTheClock)
{
    int atmosphereTheme = -1;
    for (const ThemeItem &t : SettingsManager::themeList())
        if (t.hasAtmosphereBackground()) {
            atmosphereTheme = t.index;
            break;
        }
    ASSERT_GE(atmosphereTheme, 0);
    const ThemeItem *pictureTheme = SettingsManager::getThemeItem(26);
    ASSERT_TRUE(pictureTheme && !pictureTheme->backgroundImage.isEmpty());

    struct Case {
        const char *name;
        std::function<void()> setUp;
        Kind kind;
        QString identity;
    } cases[] = {
        {"theme picture", [&] { SettingsManager::_themeIndex = 26; }, Kind::themeImage,
         QStringLiteral("theme-image:26:") + pictureTheme->backgroundImage},
        {"selected web picture",
         [] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_imageSkinList = {ImageSkinItem{SkinType::web, QStringLiteral("https://example.invalid/p.jpg")}};
             SettingsManager::_backgroundImageIndex = 0;
         },
         Kind::web, QStringLiteral("image-skin:web:https://example.invalid/p.jpg")},
        {"selected built-in picture",
         [&] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_imageSkinList = {ImageSkinItem{SkinType::builtin, pictureTheme->backgroundImage}};
             SettingsManager::_backgroundImageIndex = 0;
         },
         Kind::builtin, QStringLiteral("image-skin:builtin:") + pictureTheme->backgroundImage},
        {"atmosphere", [&] { SettingsManager::_themeIndex = atmosphereTheme; }, Kind::atmosphere,
         QStringLiteral("atmosphere:%1:%2").arg(atmosphereTheme).arg(SettingsManager::getThemeAtmosphereId(atmosphereTheme))},
        {"plain colour",
         [] {
             SettingsManager::_themeIndex = 3;
             SettingsManager::_backgroundColor = 0xFF102030u;
         },
         Kind::solid, QStringLiteral("solid:3:%1").arg(0xFF102030u)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsManager::_backgroundImageIndex = -1;
        SettingsManager::_imageSkinList.clear();
        c.setUp();
        const BackgroundChoice choice = ClockBackgroundView::choose();
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.identity, c.identity);
    }
}

}  // namespace

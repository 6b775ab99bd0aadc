// The skin dialog's Save: each tab's branch, the order of the writes (each
// awaited before the next), a failed write ending the save with the dialog
// open, and the restart that follows a complete save.
#include "dialogs_fixture.h"

#include "settings/show_pages.h"
#include "settings/skin_save_model.h"

#include <QTest>
#include <atomic>

namespace {

using SM = SettingsManager;

class SkinSaveTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        SM::_backgroundImagePlay = true;
    }

    // Saves and waits until the save has ended; returns its error ("" when none).
    static QString save(const SkinSaveModel &model) { return saveError(saveSkinSettings(model)); }

    static CustomLookValues custom()
    {
        CustomLookValues v;
        v.backgroundColor = 0xFF101010;
        v.digitBackgroundColor = 0xFF202020;
        v.digitColor = 0xFF303030;
        v.dateColor = 0xFF404040;
        v.sloganColor = 0xFF505050;
        v.batteryColor = 0xFF606060;
        v.digitBackgroundOpacity = 77;
        v.enableTextShadow = true;
        v.enableFlipClockTexture = true;
        v.digitScale = 1.5;
        v.digitTextScale = 0.8;
        v.digitSpacing = 12;
        v.backgroundImageIndex = 3;
        v.themeIndex = 9;
        v.stopCarousel = true;
        return v;
    }
};

// The custom-look writes in their order, each with "has it been set".
const std::vector<std::pair<const char *, std::function<bool()>>> &customWrites()
{
    static const std::vector<std::pair<const char *, std::function<bool()>>> writes = {
        {"backgroundImagePlay", [] { return !SM::_backgroundImagePlay; }},
        {"backgroundColor", [] { return SM::_backgroundColor == 0xFF101010; }},
        {"digitBackgroundColor", [] { return SM::_digitBackgroundColor == 0xFF202020; }},
        {"digitColor", [] { return SM::_digitColor == 0xFF303030; }},
        {"dateColor", [] { return SM::_dateColor == 0xFF404040; }},
        {"sloganColor", [] { return SM::_sloganColor == 0xFF505050; }},
        {"batteryColor", [] { return SM::_batteryColor == 0xFF606060; }},
        {"digitBackgroundOpacity", [] { return SM::_digitBackgroundOpacity == 77; }},
        {"enableTextShadow", [] { return SM::_enableTextShadow; }},
        {"enableFlipClockTexture", [] { return SM::_enableFlipClockTexture; }},
        {"digitScale", [] { return SM::_digitScale == 1.5; }},
        {"digitTextScale", [] { return SM::_digitTextScale == 0.8; }},
        {"digitSpacing", [] { return SM::_digitSpacing == 12; }},
        {"backgroundImageIndex", [] { return SM::_backgroundImageIndex == 3; }},
        {"themeIndex", [] { return SM::_themeIndex == 9; }},
    };
    return writes;
}

TEST_F(SkinSaveTest, CustomLookStoresItsValuesInOrderAndAFailedWriteStopsTheRest)
{
    const auto &writes = customWrites();
    // Which write fails (1-based); 0: none.
    for (int failing : {0, 1, 2, 8, 15}) {
        SCOPED_TRACE(failing);
        SM::_backgroundImagePlay = true;
        SM::_backgroundColor = SM::_digitBackgroundColor = SM::_digitColor = 0;
        SM::_dateColor = SM::_sloganColor = SM::_batteryColor = 0;
        SM::_digitBackgroundOpacity = 255;
        SM::_enableTextShadow = SM::_enableFlipClockTexture = false;
        SM::_digitScale = SM::_digitTextScale = 1.0;
        SM::_digitSpacing = 40;
        SM::_backgroundImageIndex = -1;
        SM::_themeIndex = 0;
        timers->requestedDelays.clear();
        std::atomic<int> n{0};
        JsonFileStore::setWriteFault([&](const QString &) {
            return ++n == failing ? QStringLiteral("disk full") : QString();
        });
        SkinSaveModel model;
        model.tabIndex = 1;
        model.custom = custom();
        EXPECT_EQ(save(model), failing ? "disk full" : "");
        const int set = failing ? failing : int(writes.size());
        EXPECT_EQ(n.load(), set) << "one write at a time, nothing after a failure";
        for (int i = 0; i < int(writes.size()); ++i)
            EXPECT_EQ(writes[i].second(), i < set) << writes[i].first;
        EXPECT_EQ(restartAsked(), failing == 0);
        JsonFileStore::setWriteFault({});
    }
}

TEST_F(SkinSaveTest, CustomLookLeavesTheCarouselAloneUnlessAskedToStopIt)
{
    SkinSaveModel model;
    model.tabIndex = 1;
    model.custom = custom();
    model.custom.stopCarousel = false;
    EXPECT_EQ(save(model), "");
    EXPECT_TRUE(SM::_backgroundImagePlay);
    EXPECT_EQ(SM::_themeIndex, 9);
    EXPECT_TRUE(restartAsked());
}

TEST_F(SkinSaveTest, ThemesTabAppliesThePickedThemeOrStoresNothing)
{
    const ThemeItem &picked = *SM::getThemeItem(20);
    struct Case {
        const char *name;
        std::optional<ThemeItem> activated;
        int tabThemeIndex;
        bool themeChanged;
        int expectedTheme;  // -1: nothing stored
        bool carouselOff;
    } cases[] = {
        {"a card activated, another theme", picked, 4, true, 20, true},
        {"no card, the current built-in theme again", std::nullopt, 4, false, 4, false},
        {"no card and a picture current", std::nullopt, -1, false, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::_themeIndex = -1;
        SM::_digitScale = 1.7;
        SM::_backgroundImagePlay = true;
        SM::_backgroundImageIndex = 2;
        timers->requestedDelays.clear();
        SkinSaveModel model;
        model.themes.activated = c.activated;
        model.themes.themeIndex = c.tabThemeIndex;
        model.themes.themeChanged = c.themeChanged;
        EXPECT_EQ(save(model), "");
        if (c.expectedTheme < 0) {
            EXPECT_EQ(SM::_themeIndex, -1);
            EXPECT_EQ(SM::_backgroundImageIndex, 2);
            EXPECT_FALSE(restartAsked());
        } else {
            EXPECT_EQ(SM::_themeIndex, c.expectedTheme);
            EXPECT_EQ(SM::_digitScale, 1.0) << "a theme brings its scale back";
            EXPECT_EQ(SM::_backgroundImageIndex, -1);
            EXPECT_TRUE(restartAsked());
        }
        EXPECT_EQ(SM::_backgroundImagePlay, !c.carouselOff);
    }
}

TEST_F(SkinSaveTest, TheDialogClosesOnlyAfterACompleteSave)
{
    openWindow();
    SkinSaveModel model;
    model.tabIndex = 1;
    model.custom = custom();
    PageContents::instance().skinSettings = [] { return new StubScreen; };
    PageContents::instance().skinSaveModel = [&](QWidget *content) {
        EXPECT_TRUE(dynamic_cast<StubScreen *>(content));
        return std::optional<SkinSaveModel>(model);
    };
    int closed = 0;
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("read-only"); });
    showSkinSetingsPage(window.get(), [&] { ++closed; });
    CommonDialog *d = dialog();
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !d->okPending(); }));
    settle();
    EXPECT_EQ(openLayers(), 1);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(restartAsked());

    JsonFileStore::setWriteFault({});
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return openLayers() == 0; }));
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(restartAsked());
}

}  // namespace

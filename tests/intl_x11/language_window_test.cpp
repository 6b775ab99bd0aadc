// The main window in English, Arabic, Japanese and Dutch under X11: right to
// left the control rows trade sides and mirror while the flip clock keeps its
// cards in reading order. TAVLEN_GRAB_DIR keeps pictures of the clock page, the
// language picker and a common dialog in each language.
#include "flip_clock/countdown_page_fixture.h"
#include "flip_clock/flip_clock.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "generated/intl/localization_scope.h"
#include "shell/app_window.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/language_picker.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace {

class LanguageWindowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        clock->set(QDateTime(QDate(2026, 12, 17), QTime(13, 47, 0)));
    }
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        intl::resetToolkitLocaleForTests();
        CountdownPageTest::TearDown();
    }
};

TEST_F(LanguageWindowTest, RightToLeftMirrorsTheControlRowsButNotTheClock)
{
    const struct {
        const char *locale;
        int languageIndex;
        bool rightToLeft;
    } languages[] = {{"en_US", 1, false}, {"ar_SA", 7, true}, {"ja_JP", 9, false}, {"nl_NL", 8, false}};
    for (const auto &l : languages) {
        const QString name = QString::fromLatin1(l.locale);
        SettingsManager::_languageIndex = l.languageIndex;  // the page's date line and texts
        AppWindow *window = AppWindow::instance();
        window->resize(1280, 800);
        intl::wireRoot(window, intl::LocaleCode::fromName(name));
        window->setPage(new FlipClockPage);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << l.locale;
        settle();
        qobject_cast<FlipClockPage *>(window->page())->state()->build();
        settle();

        auto *bar = window->findChild<QWidget *>(QStringLiteral("main-action-bar"));
        auto *clockWidget = window->findChild<FlipClock *>();
        ASSERT_TRUE(bar && clockWidget) << l.locale;
        EXPECT_EQ(window->layoutDirection(), l.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight) << l.locale;
        // The action bar sits at the trailing side's top corner.
        const int barCentre = bar->mapTo(window, bar->rect().center()).x();
        EXPECT_EQ(barCentre < window->width() / 2, l.rightToLeft) << l.locale << " " << barCentre;
        EXPECT_EQ(clockWidget->layoutDirection(), Qt::LeftToRight) << l.locale;
        grab(window, name + QStringLiteral("-clock.png"));

        showLanguagePicker(window, l.languageIndex, [](int) {});
        settle();
        grab(window, name + QStringLiteral("-language-picker.png"));
        AppWindow::destroyInstance();
        settle();

        window = AppWindow::instance();
        window->resize(1280, 800);
        intl::wireRoot(window, intl::LocaleCode::fromName(name));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << l.locale;
        CommonDialogOptions options;
        options.title = S::current().deleteConfirmTitle();
        options.showBack = true;
        auto *content = new QLabel(S::current().deleteConfirmContent(QStringLiteral("WeChat 12-25")));
        content->setWordWrap(true);
        showCommonDialog(window, content, options);
        settle();
        grab(window, name + QStringLiteral("-dialog.png"));
        AppWindow::destroyInstance();
        settle();
    }
}

}  // namespace

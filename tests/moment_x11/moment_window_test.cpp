// The moments button in the main window under X11: it opens the list of
// moments over the clock with the tick held and white noise paused; closing
// the list hands both back. The store holds the built-in moment, a template
// moment and an expired one. TAVLEN_GRAB_DIR keeps pictures of the list and
// of the edit page (new, for "wedding" and for the built-in moment).
#include "flip_clock/countdown_page_fixture.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "audio/tick_silence.h"
#include "design/desktop_dialog_frame.h"
#include "shell/app_window.h"
#include "moment/countdown_moment_card.h"
#include "moment/countdown_moment_list_page.h"
#include "moment/countdown_moment_manager.h"
#include "settings/show_pages.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

namespace {

class MomentWindowTest : public CountdownPageTest {
protected:
    void TearDown() override
    {
        AppWindow::destroyInstance();
        settle();
        CountdownPageTest::TearDown();
    }
    static void add(const CountdownMoment &m)
    {
        QFuture<void> done = CountdownMomentManager::instance().addMoment(m);
        ASSERT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
    }
    int whiteNoise(const char *call) const
    {
        return int(backend->matching(QStringLiteral("whiteNoise.") + QLatin1String(call)).size());
    }
};

TEST_F(MomentWindowTest, TheMomentsButtonOpensTheListAndClosingItHandsTheSoundsBack)
{
    QFuture<void> loaded = CountdownMomentManager::instance().init();
    ASSERT_TRUE(TestSupport::waitFor([&] { return loaded.isFinished(); }));
    CountdownMoment birthday;
    birthday.id = "birthday-anna";
    birthday.title = "Anna's birthday";
    birthday.templateId = "birthday";
    birthday.videoPath.clear();
    birthday.recurrence = CountdownRecurrence{6, 12, 9, 0, 0};
    birthday.createdAt = clock->micros();
    add(birthday);
    CountdownMoment past;
    past.id = "exam-done";
    past.title = "Exam";
    past.templateId = "exam";
    past.videoPath.clear();
    past.targetDateTime = clock->micros() - 86'400'000'000;
    past.createdAt = clock->micros();
    add(past);

    installPageOpeners();
    AppWindow *window = showClockWindow();
    ASSERT_TRUE(window);
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/rain.mp3"), 0.5);

    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("action-moments"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    auto *list = window->findChild<CountdownMomentListPage *>();
    ASSERT_TRUE(list) << "the button opens the list";
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    EXPECT_EQ(whiteNoise("pause"), 1);
    QStringList ids;
    for (CountdownMomentCard *card : list->cards())
        ids << card->moment().id;
    EXPECT_EQ(ids, QStringList({"default_newyear", "birthday-anna", "exam-done"}));
    grab(window, QStringLiteral("moment-list-window.png"));

    list->_handleAddMoment(QStringLiteral("wedding"));
    settle();
    grab(window, QStringLiteral("moment-edit-window.png"));
    OverlayHost::of(window)->top()->finish();
    settle();
    list->_handleAddMoment();
    settle();
    grab(window, QStringLiteral("moment-edit-new-window.png"));
    OverlayHost::of(window)->top()->finish();
    settle();
    QTest::mouseClick(list->cards()[0], Qt::LeftButton, {}, QPoint(20, 60));
    settle();
    ASSERT_EQ(OverlayHost::of(window)->layers().size(), 2) << "the built-in moment's page over the list";
    grab(window, QStringLiteral("moment-edit-builtin-window.png"));
    OverlayHost::of(window)->top()->finish();
    settle();

    QPointer<CountdownMomentListPage> shown(list);
    QTest::mouseClick(list->frame()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown) << "the list has closed";
    EXPECT_FALSE(TickSilence::isHeld());
    EXPECT_EQ(whiteNoise("resume"), 1);
}

}  // namespace

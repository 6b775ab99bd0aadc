// Focus sessions on the clock page over the real settings store and focus
// store: the phase table, a record per round, the end with and without its
// dialog, free sessions (thresholds, pauses, a failed record), failed writes
// in a phase change, and the white noise after the first frame.
#include "countdown_page_fixture.h"
#include "focus/focus_session_rules.h"
#include "focus/focus_stats_manager.h"
#include "focus/focus_texts.h"
#include "main/role_services.h"
#include "utils/common_dialog.h"
#include "utils/countdown_picker/countdown_picker_model.h"
#include "utils/toast.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(kDay, QTime(h, m, s, ms)); }
qint64 micros(const QDateTime &t) { return t.toMSecsSinceEpoch() * 1000; }
const QString kGuest = QStringLiteral("focus_stats_records_guest");

class FocusFlowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        FlipClockPageServices &services = FlipClockPageServices::instance();
        services.replacePage = [this](FlipClockPage *) { ++replaced; };
        services.focusCloudSync = [this](bool) { ++syncs; };
        RoleServices::instance().statAction = [this](const QString &action) { actions << action; };
        clock->set(at(10, 0, 0));
    }
    void TearDown() override
    {
        closeDialogs();
        page.reset();
        CountdownPageTest::TearDown();
    }

    _FlipClockPageState *open()
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(1280, 800);
        page->show();
        page->state()->build();
        return page->state();
    }
    template <typename F> static void finish(const F &future)
    {
        ASSERT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
    }
    // The picker's hand-over for a focus session with these settings, then
    // the new page that carries the session on.
    _FlipClockPageState *startSession(FocusTimerMode mode, int focusSeconds, bool autoBreak = false, bool loop = false,
                                      int breakSeconds = 300)
    {
        FocusSettingsValues v = SettingsManager::currentFocusSettings();
        v.timerMode = mode;
        v.focusDurationSeconds = focusSeconds;
        v.autoBreakEnabled = autoBreak;
        v.loopEnabled = loop;
        v.breakDurationSeconds = breakSeconds;
        SettingsManager::applyFocusSettings(v);
        _FlipClockPageState *state = open();
        QFuture<void> started = state->_onCountdownPickerSubmit(CountdownType::focus, focusSeconds / 3600,
                                                                focusSeconds % 3600 / 60, focusSeconds % 60,
                                                                std::nullopt, 0, false, false);
        finish(started);
        run(100);
        EXPECT_EQ(replaced, 1) << "the page is replaced 100 ms after the start";
        replaced = 0;
        state = open();
        state->_timeStream->listen([](const QDateTime &) {});
        return state;
    }
    QList<FocusSessionRecord> records() const { return FocusStatsManager::loadRecordsNow(kGuest); }
    // The open dialog (a closed one may wait for its deletion).
    CommonDialog *dialog() const
    {
        if (!page)
            return nullptr;
        for (CommonDialog *d : page->window()->findChildren<CommonDialog *>())
            if (!d->isFinished())
                return d;
        return nullptr;
    }
    QString dialogText(const QString &name) const
    {
        auto *label = dialog() ? dialog()->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }
    void closeDialogs()
    {
        while (CommonDialog *d = dialog()) {
            d->pressClose();
            settle();
        }
    }
    int whiteNoisePlays() const { return int(backend->matching(QStringLiteral("whiteNoise.play")).size()); }

    std::unique_ptr<FlipClockPage> page;
    int replaced = 0;
    int syncs = 0;
    QStringList actions;
};

TEST(FocusRules, PhaseTable)
{
    struct Case {
        const char *phase;
        bool autoBreak, loop;
        FocusCompletionAction action;
    } cases[] = {
        {"focus", false, false, FocusCompletionAction::endSession},
        {"focus", true, false, FocusCompletionAction::startBreak},
        {"focus", true, true, FocusCompletionAction::startBreak},
        {"break", true, false, FocusCompletionAction::endSession},
        {"break", true, true, FocusCompletionAction::startNextFocusRound},
        {"break", false, true, FocusCompletionAction::startNextFocusRound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(focusCompletionAction(QString::fromLatin1(c.phase), c.autoBreak, c.loop), c.action)
            << c.phase << c.autoBreak << c.loop;
}

TEST(FocusRules, PhaseLengthAndProgress)
{
    using namespace std::chrono;
    EXPECT_EQ(currentFocusPhaseDuration(milliseconds(90'000), "focus", 1500, 300), milliseconds(90'000));
    EXPECT_EQ(currentFocusPhaseDuration(std::nullopt, "focus", 1500, 300), seconds(1500));
    EXPECT_EQ(currentFocusPhaseDuration(milliseconds(0), "break", 1500, 420), seconds(420));
    EXPECT_EQ(currentFocusPhaseDuration(std::nullopt, "break", 1500, 0), seconds(300)) << "a break of 0 runs as 300 s";
    EXPECT_EQ(currentFocusPhaseDuration(std::nullopt, "break", 1500, -7), seconds(300));

    const QDateTime target = at(10, 25, 0);
    struct Case {
        std::optional<QDateTime> target;
        qint64 lengthMs;
        QDateTime t;
        double progress;
    } cases[] = {
        {target, 1'500'000, at(10, 0, 0), 0.0},  {target, 1'500'000, at(10, 12, 30), 0.5},
        {target, 1'500'000, at(10, 25, 0), 1.0}, {target, 1'500'000, at(11, 0, 0), 1.0},
        {target, 1'500'000, at(9, 0, 0), 0.0},   {std::nullopt, 1'500'000, at(10, 12, 30), 0.0},
        {target, 0, at(10, 12, 30), 0.0},        {target, -5, at(10, 12, 30), 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(focusPhaseProgress(c.target, milliseconds(c.lengthMs), c.t), c.progress)
            << c.lengthMs << " " << c.t.toString().toStdString();
}

TEST_F(FocusFlowTest, DurationAndCompletionTexts)
{
    const std::pair<qint64, const char *> durations[] = {
        {3725, "1 h 2 min"}, {3600, "1 h"}, {125, "2 min"}, {59, "59 s"}, {90, "1 min"}, {0, "0 s"}, {-5, "0 s"}};
    for (const auto &[s, text] : durations)
        EXPECT_EQ(focusDurationText(s), QString::fromUtf8(text)) << s;
    EXPECT_EQ(_FlipClockPageState::_durationText(std::chrono::seconds(3725)), QStringLiteral("1 h 2 min"));

    struct Case {
        int focusSeconds;
        std::optional<qint64> free;
        const char *message;
    } cases[] = {
        {1499, std::nullopt, "Take a break"},
        {1500, std::nullopt, "Completed 1 tomatoes"},
        {3000, std::nullopt, "Completed 2 tomatoes"},
        {1500, 299, "4 min · Under 5 minutes, not recorded"},
        {1500, 300, "5 min · Added to focus time"},
        {1500, 1499, "24 min · Added to focus time"},
        {1500, 5400, "1 h 30 min · Completed 3 tomatoes"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(focusCompletedMessage(c.focusSeconds, c.free), QString::fromUtf8(c.message)) << c.focusSeconds;
    EXPECT_EQ(focusWhiteNoiseName(3), QStringLiteral("Campfire"));
    EXPECT_EQ(focusWhiteNoiseName(0), QStringLiteral("White Noise"));
    EXPECT_EQ(focusWhiteNoiseName(13), QStringLiteral("White Noise"));
}

TEST_F(FocusFlowTest, ATimedRoundWithoutBreaksRecordsChimesShowsTheDialogAndEndsInTimeMode)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed, 1500);
    EXPECT_TRUE(SettingsManager::_focusActive);
    EXPECT_EQ(SettingsManager::_flipClockMode, 1);
    EXPECT_EQ(state->_mode, FlipClockMode::countdown);
    EXPECT_EQ(state->_focusRound, 1);
    EXPECT_FALSE(state->_focusRoundStartedAt) << "a page made while a session runs knows no round start";
    EXPECT_GE(whiteNoisePlays(), 1) << "the session's white noise (Ocean, on by default)";

    clock->set(at(10, 24, 59));
    run(1000);
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(chimes(), 1);
    EXPECT_EQ(dialogText("focus-completed-title"), QStringLiteral("Focus complete"));
    EXPECT_EQ(dialogText("focus-completed-message"), QStringLiteral("Completed 1 tomatoes"));
    EXPECT_FALSE(SettingsManager::_focusActive);
    EXPECT_TRUE(TickSilence::isHeld()) << "silent while the dialog is open";
    const QList<FocusSessionRecord> stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].round, 1);
    EXPECT_EQ(stored[0].effectiveSeconds, 1500);
    EXPECT_EQ(stored[0].endedAt.micros - stored[0].startedAt.micros, qint64(1500) * 1000000)
        << "the first round's start is its end minus the focus duration";
    EXPECT_EQ(actions, QStringList{QStringLiteral("focusComplete")});
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(replaced, 0) << "the page waits for the dialog";

    dialog()->pressOk();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(TickSilence::isHeld());
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_EQ(SettingsManager::_focusPhase, QStringLiteral("focus"));
    EXPECT_TRUE(backend->journal.last().startsWith(QStringLiteral("whiteNoise.")));
}

TEST_F(FocusFlowTest, BreaksAndLoopRecordEachRoundWithItsNumberAndStartInPlace)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed, 600, true, true, 120);
    // Round 1 ends at 10:10 (the tick comes on the whole second).
    clock->set(at(10, 9, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return SettingsManager::_focusPhase == QStringLiteral("break") &&
                                                  !state->_countdownCompletionHandled; }));
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, at(10, 12, 0)) << "the break's target: now + 120 s";
    EXPECT_EQ(*SettingsManager::_countdownDuration, std::chrono::seconds(120));
    EXPECT_EQ(state->_focusRound, 1);
    EXPECT_FALSE(state->_focusRoundStartedAt);
    EXPECT_FALSE(TickSilence::isHeld());
    EXPECT_EQ(replaced, 0) << "phases follow one another on the same page";

    // The break ends at 10:12; round 2 runs to 10:22.
    clock->set(at(10, 11, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return state->_focusRound == 2 && !state->_countdownCompletionHandled; }));
    EXPECT_EQ(SettingsManager::_focusPhase, QStringLiteral("focus"));
    ASSERT_TRUE(state->_focusRoundStartedAt);
    const QDateTime round2Start = *state->_focusRoundStartedAt;
    clock->set(at(10, 22, 1));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return SettingsManager::_focusPhase == QStringLiteral("break") &&
                                                  !state->_countdownCompletionHandled; }));

    const QList<FocusSessionRecord> stored = records();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].round, 2);
    EXPECT_EQ(stored[0].startedAt.micros, micros(round2Start)) << "later rounds keep their real start";
    EXPECT_EQ(stored[1].round, 1);
    EXPECT_EQ(chimes(), 3) << "the end sound at each phase's end";
    EXPECT_EQ(actions.size(), 2);
    EXPECT_EQ(syncs, 2);
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(SettingsManager::_focusActive) << "only End ends a looping session";
}

TEST_F(FocusFlowTest, ABreakWithoutLoopEndsWithoutDialogAndADoubleEndEndsOnce)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed, 600, true, false, 60);
    clock->set(at(10, 9, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return SettingsManager::_focusPhase == QStringLiteral("break") &&
                                                  !state->_countdownCompletionHandled; }));
    clock->set(at(10, 10, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(SettingsManager::_focusActive);
    EXPECT_EQ(records().size(), 1);

    // End pressed twice during a round: one end, nothing recorded, no dialog.
    replaced = 0;
    state = startSession(FocusTimerMode::timed, 1500);
    state->_finishActiveFocusSession();
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    settle();
    EXPECT_EQ(replaced, 1);
    EXPECT_FALSE(dialog());
    EXPECT_EQ(records().size(), 1);
    EXPECT_FALSE(TickSilence::isHeld());
}

TEST_F(FocusFlowTest, FreeSessionsRecordFromFiveMinutesWithoutTheirPauses)
{
    // 4 min 59 s: nothing stored or reported; the dialog says so.
    _FlipClockPageState *state = startSession(FocusTimerMode::free, 1500);
    EXPECT_EQ(SettingsManager::_flipClockMode, 2);
    EXPECT_EQ(*SettingsManager::_countupStartTime, at(10, 0, 0));
    clock->set(at(10, 4, 59));
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText("focus-completed-message"), QStringLiteral("4 min · Under 5 minutes, not recorded"));
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(actions.isEmpty());
    dialog()->pressOk();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));

    // 1 h 40 min with a 10-minute pause: 1 h 30 min recorded.
    replaced = 0;
    clock->set(at(11, 0, 0));
    state = startSession(FocusTimerMode::free, 1500);
    clock->set(at(11, 30, 0));
    state->_toggleCountdownPaused();
    clock->set(at(11, 40, 0));
    state->_toggleCountdownPaused();
    clock->set(at(12, 40, 0));
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText("focus-completed-message"), QStringLiteral("1 h 30 min · Completed 3 tomatoes"));
    const QList<FocusSessionRecord> stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].effectiveSeconds, 5400);
    EXPECT_EQ(stored[0].round, 1);
    EXPECT_EQ(stored[0].timerMode, FocusTimerMode::free);
    EXPECT_EQ(actions, QStringList{QStringLiteral("focusComplete")});
}

TEST_F(FocusFlowTest, AFailedFreeRecordKeepsTheSessionForAnotherEnd)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::free, 1500);
    clock->set(at(10, 20, 0));
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr; }));
    EXPECT_TRUE(dialog()->findChild<QLabel *>(QStringLiteral("focus-free-save-failed")));
    EXPECT_TRUE(SettingsManager::_focusActive);
    EXPECT_TRUE(state->_focusEndingClaimed) << "until the message is closed";
    dialog()->pressOk();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !state->_focusEndingClaimed; }));
    EXPECT_TRUE(SettingsManager::_focusActive);
    EXPECT_EQ(replaced, 0);

    // End again a minute later: the record the store kept in memory is the
    // one that reaches the file, once; the session is not counted twice.
    JsonFileStore::setWriteFault({});
    clock->set(at(10, 21, 0));
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr && !dialogText("focus-completed-message").isEmpty(); }));
    EXPECT_EQ(dialogText("focus-completed-message"), QStringLiteral("20 min · Added to focus time"));
    EXPECT_EQ(records().size(), 1);
    EXPECT_FALSE(SettingsManager::_focusActive);
    ASSERT_TRUE(SettingsManager::flush(5000));
    SettingsManager::reset();
    SettingsManager::init(RunMode::settings);
    ASSERT_EQ(records().size(), 1) << "the record reached the file";
    EXPECT_EQ(records()[0].effectiveSeconds, 1200);
}

TEST_F(FocusFlowTest, ARetriedFreeRecordIsTheSessionAsItWasFirstEnded)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::free, 1500);
    const OrderedJson before = SettingsManager::getItem(kGuest);
    clock->set(at(10, 20, 0));
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr; }));
    dialog()->pressOk();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !state->_focusEndingClaimed; }));
    // A store that kept nothing of the failed write.
    SettingsManager::_prefs->set(kGuest.toStdString(), before);
    ASSERT_TRUE(records().isEmpty());

    // End again ten minutes later: the session as it was ended the first time.
    JsonFileStore::setWriteFault({});
    clock->set(at(10, 30, 0));
    state->_finishActiveFocusSession();
    ASSERT_TRUE(TestSupport::waitFor([&] { return dialog() != nullptr && !dialogText("focus-completed-message").isEmpty(); }));
    EXPECT_EQ(dialogText("focus-completed-message"), QStringLiteral("20 min · Added to focus time"));
    const QList<FocusSessionRecord> stored = records();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].effectiveSeconds, 1200);
    EXPECT_EQ(stored[0].endedAt.micros, micros(at(10, 20, 0)));
    EXPECT_FALSE(SettingsManager::_focusActive);
}

TEST_F(FocusFlowTest, FailedWritesInAPhaseChangeAreToastedAndTheBreakRunsOn)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed, 600, true, false, 120);
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    clock->set(at(10, 9, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return SettingsManager::_focusPhase == QStringLiteral("break") &&
                                                  !state->_countdownCompletionHandled; }));
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, at(10, 12, 0)) << "the memory holds the break";
    EXPECT_EQ(actions.size(), 1) << "reported even though the record failed";
    EXPECT_TRUE(AppToast::currentText().startsWith(QStringLiteral("Save failed"))) << "the failure was shown";
    EXPECT_FALSE(TickSilence::isHeld()) << "no stuck silence";
    // The break still ends the session.
    clock->set(at(10, 11, 59));
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(SettingsManager::_focusActive);
}

TEST_F(FocusFlowTest, WhiteNoiseAfterTheFirstFrameWaitsHalfASecondAndFollowsTheTimerState)
{
    FlipClockPageServices::instance().reset();
    FlipClockPageServices::instance().replacePage = [this](FlipClockPage *) { ++replaced; };
    SettingsManager::_whiteNoiseType = 2;
    _FlipClockPageState *state = open();
    settle();
    run(0);
    EXPECT_EQ(whiteNoisePlays(), 0);
    run(499);
    EXPECT_EQ(whiteNoisePlays(), 0);
    run(1);
    EXPECT_EQ(backend->matching(QStringLiteral("whiteNoise.play")), QStringList{QStringLiteral("whiteNoise.play sounds/background/rain.mp3")});

    // A paused focus session keeps it paused; a page gone plays nothing.
    SettingsManager::_focusActive = true;
    state->_countdownPaused = true;
    const int plays = whiteNoisePlays();
    state->_delayedAutoPlayWhiteNoise();
    run(500);
    EXPECT_EQ(whiteNoisePlays(), plays);
    state->_delayedAutoPlayWhiteNoise();
    page.reset();
    run(500);
    EXPECT_EQ(whiteNoisePlays(), plays);

    // No white noise: nothing is scheduled.
    SettingsManager::_focusActive = false;
    SettingsManager::_whiteNoiseType = 0;
    open()->_delayedAutoPlayWhiteNoise();
    run(500);
    EXPECT_EQ(whiteNoisePlays(), plays);
}

}  // namespace

// The picker's working copy and its rules, without a window: what it opens
// on, type switches, chips, labels, the loop menu, run modes, the target
// arithmetic on the display time, and the wheels' stale reports.
#include "picker_fixture.h"

namespace {

class PickerModelTest : public PickerTest {
protected:
    void open()
    {
        reported.clear();
        copy = CountdownPickerWidget::fromSettings([this](CountdownType t) { reported.append(t); });
        state = std::make_unique<_CountdownPickerWidgetState>(copy, [this] { ++builds; });
        state->prepareBuild();
    }
    CountdownPickerWidget copy;
    std::unique_ptr<_CountdownPickerWidgetState> state;
    QList<CountdownType> reported;
    int builds = 0;
};

TEST_F(PickerModelTest, OpensOnFocusWithTheStoredFocusLengthAndTheStoredOptions)
{
    SettingsManager::_focusDurationSeconds = 3725;
    SettingsManager::_countdownShowSeconds = false;
    SettingsManager::_countdownLoopInterval = 5;
    open();
    EXPECT_EQ(copy.type, CountdownType::focus);
    EXPECT_EQ(state->selectedCountdownType(), CountdownType::focus);
    EXPECT_EQ((std::tuple{state->hours(), state->minutes(), state->seconds()}), (std::tuple{1, 2, 5}));
    EXPECT_FALSE(copy.showSeconds);
    EXPECT_EQ(state->countdownLoopInterval(), 5);
    EXPECT_EQ(copy.focus.focusDurationSeconds, 3725);
}

TEST_F(PickerModelTest, CountdownShowsTheRememberedThenTheStoredThenTheDefaultLength)
{
    open();
    state->_selectCountdownType(CountdownType::countdown);
    EXPECT_EQ(state->countdownDurationSeconds(), 1500) << "nothing stored: 25:00";
    EXPECT_EQ(state->_timePickerGeneration, 1);

    SettingsManager::setLastManualCountdownDurationSeconds(95);
    state->_selectCountdownType(CountdownType::focus);
    state->_selectCountdownType(CountdownType::countdown);
    EXPECT_EQ(state->countdownDurationSeconds(), 1500) << "this opening's own length wins over the stored one";

    open();  // a new opening
    state->_selectCountdownType(CountdownType::countdown);
    EXPECT_EQ(state->countdownDurationSeconds(), 95);
    state->_selectCountdownDuration(600);
    state->_selectCountdownType(CountdownType::focus);
    EXPECT_EQ(state->countdownDurationSeconds(), 1500) << "focus shows the focus length";
    state->_selectCountdownType(CountdownType::countdown);
    EXPECT_EQ(state->countdownDurationSeconds(), 600);
    EXPECT_EQ(reported, (QList<CountdownType>{CountdownType::countdown, CountdownType::focus, CountdownType::countdown}));
    EXPECT_TRUE(state->isManualCountdown());
}

TEST_F(PickerModelTest, ChipsPutTheLastUsedLengthFirstOnce)
{
    struct Case {
        std::optional<int> stored;
        QList<int> chips;
        QString firstLabel;
    } cases[] = {
        {std::nullopt, {300, 600, 900, 1500, 1800, 3600}, "5 min"},
        {1500, {1500, 300, 600, 900, 1800, 3600}, "25 min"},
        {95, {95, 300, 600, 900, 1500, 1800, 3600}, "1:35"},
    };
    for (const Case &c : cases) {
        if (c.stored)
            SettingsManager::setLastManualCountdownDurationSeconds(*c.stored);
        open();
        EXPECT_EQ(state->presetChips(), c.chips);
        EXPECT_EQ(state->lastUsedChip(), c.stored);
        EXPECT_EQ(_CountdownPickerWidgetState::_countdownDurationLabel(c.chips.first()), c.firstLabel);
    }
}

TEST_F(PickerModelTest, LengthLabels)
{
    const std::pair<int, const char *> cases[] = {{3661, "1:01:01"}, {3600, "1 h"},  {5400, "1 h 30 min"},
                                                  {45, "45 s"},      {0, "0 min"},    {95, "1:35"},
                                                  {1500, "25 min"},  {360000, "100 h"}, {36005, "10:00:05"}};
    for (const auto &[seconds, label] : cases)
        EXPECT_EQ(_CountdownPickerWidgetState::_countdownDurationLabel(seconds), QString::fromUtf8(label)) << seconds;
}

TEST_F(PickerModelTest, ChipTapSplitsTheLengthAndRetiresTheWheels)
{
    open();
    state->_selectCountdownType(CountdownType::countdown);
    const int wheels = state->_timePickerGeneration;
    const int before = builds;
    state->_selectCountdownDuration(1500);
    EXPECT_EQ(builds, before) << "the selected chip does nothing";
    state->_selectCountdownDuration(3725);
    EXPECT_EQ((std::tuple{state->hours(), state->minutes(), state->seconds()}), (std::tuple{1, 2, 5}));
    EXPECT_EQ(state->_timePickerGeneration, wheels + 1);
    EXPECT_EQ(state->_manualCountdownSeconds, 3725);

    // A report from the replaced wheels is dropped; the new wheels' is taken.
    EXPECT_FALSE(state->_onTimePickerChanged(wheels, 0, 7, 0));
    EXPECT_EQ(state->countdownDurationSeconds(), 3725);
    EXPECT_TRUE(state->_onTimePickerChanged(wheels + 1, 0, 7, 0));
    EXPECT_EQ(state->countdownDurationSeconds(), 420);
    state->_selectCountdownType(CountdownType::countup);
    EXPECT_FALSE(state->_onTimePickerChanged(state->_timePickerGeneration, 0, 9, 0)) << "off the countdown type";
    EXPECT_EQ(state->countdownDurationSeconds(), 420);
}

TEST_F(PickerModelTest, LoopMenuLabelsAndTheSwitch)
{
    SettingsManager::_countdownLoopInterval = 0.5;
    open();
    QStringList labels;
    for (const LoopIntervalItem &item : state->_loopIntervalItems)
        labels << item.label + (item.checked ? "*" : "");
    EXPECT_EQ(labels, (QStringList{"15 s", "30 s*", "45 s", "1 min", "2 min", "5 min", "10 min", "15 min", "30 min",
                                   "45 min", "60 min"}));
    EXPECT_EQ(state->_loopIntervalLabel, "30 s");

    state->setLoopEnabled(false);
    state->prepareBuild();
    EXPECT_EQ(state->countdownLoopInterval(), 0);
    EXPECT_EQ(state->_loopIntervalLabel, "30 s") << "no entry matches: the label stays";
    state->setLoopEnabled(true);
    state->prepareBuild();
    EXPECT_EQ(state->countdownLoopInterval(), 1.0);
    EXPECT_EQ(state->_loopIntervalLabel, "1 min");
    state->selectLoopInterval(std::nullopt);
    EXPECT_EQ(state->countdownLoopInterval(), 1.0) << "a choice without a value is ignored";
    state->selectLoopInterval(45);
    state->prepareBuild();
    EXPECT_EQ(state->_loopIntervalLabel, "45 min");
}

TEST_F(PickerModelTest, StoredLoopIntervalsOutsideTheList)
{
    SettingsManager::_countdownLoopInterval = 3;  // not an entry
    open();
    EXPECT_EQ(state->countdownLoopInterval(), 3);
    EXPECT_TRUE(state->_loopIntervalLabel.isEmpty());
    SettingsManager::_countdownLoopInterval = -2;
    open();
    EXPECT_EQ(state->countdownLoopInterval(), 0) << "a negative interval is no loop";
}

TEST_F(PickerModelTest, RunModeFlags)
{
    struct Case {
        bool compact, fullscreen;
        DesktopCountdownRunMode shown;
    } cases[] = {{false, false, DesktopCountdownRunMode::currentWindow},
                 {true, false, DesktopCountdownRunMode::compact},
                 {false, true, DesktopCountdownRunMode::fullscreen},
                 {true, true, DesktopCountdownRunMode::compact}};
    for (const Case &c : cases) {
        SettingsManager::_desktopCountdownCompact = c.compact;
        SettingsManager::_desktopCountdownFullscreen = c.fullscreen;
        open();
        EXPECT_EQ(state->_desktopRunMode(), c.shown);
    }
    state->_selectDesktopRunMode(DesktopCountdownRunMode::fullscreen);
    EXPECT_FALSE(state->desktopCompact()) << "a choice leaves at most one flag";
    EXPECT_TRUE(state->desktopFullscreen());
    state->_selectDesktopRunMode(DesktopCountdownRunMode::currentWindow);
    EXPECT_FALSE(state->desktopCompact() || state->desktopFullscreen());
}

TEST_F(PickerModelTest, TargetProposedTwoHoursAheadOfTheDisplayTimeAndSyncedToTheLength)
{
    // A custom display time: every target sum uses it, not the wall clock.
    SettingsManager::_customTimeMode = true;
    SettingsManager::_customStartTime = QDateTime(QDate(2030, 3, 4), QTime(22, 15, 40));
    SettingsManager::_customStartMoment = clock->now();
    open();
    state->_selectCountdownType(CountdownType::target);
    const TargetBounds b = state->prepareBuild();
    EXPECT_EQ(*state->_targetTime, QDateTime(QDate(2030, 3, 5), QTime(0, 15)));
    EXPECT_EQ(b.lower, QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(b.upper, QDateTime(QDate(2035, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(b.minimumValid, QDateTime(QDate(2030, 3, 4), QTime(22, 16)));
    EXPECT_EQ((std::tuple{state->hours(), state->minutes(), state->seconds()}), (std::tuple{1, 59, 20}));
    EXPECT_EQ(state->selectedCountdownType(), CountdownType::countdown) << "a target leaves as a countdown";
    EXPECT_FALSE(state->isManualCountdown());
    EXPECT_FALSE(state->hasInvalidTargetTime());

    // Five years ahead: more than 99 hours, as computed.
    state->_onTargetWheelsChanged(QDateTime(QDate(2035, 3, 4), QTime(22, 15, 33)), b);
    EXPECT_EQ(*state->_targetTime, QDateTime(QDate(2035, 3, 4), QTime(22, 15)));
    const qint64 expected = b.display.secsTo(*state->_targetTime);
    EXPECT_GT(state->hours(), 99);
    EXPECT_EQ(state->countdownDurationSeconds(), expected);

    // Earlier than the next minute: the length stays, the target is invalid.
    state->_onTargetWheelsChanged(QDateTime(QDate(2030, 3, 4), QTime(22, 15)), b);
    EXPECT_EQ(state->countdownDurationSeconds(), expected);
    EXPECT_TRUE(state->hasInvalidTargetTime());
}

TEST_F(PickerModelTest, OptionsRowArrangementAndSelectorIndent)
{
    struct Case {
        double available, loop, seconds, selector;
        OptionsRowArrangement expected;
    } cases[] = {
        {400, 80, 140, 120, OptionsRowArrangement::oneLine},        // 348 fits
        {348, 80, 140, 120, OptionsRowArrangement::oneLine},        // exactly
        {347, 80, 140, 120, OptionsRowArrangement::selectorBelow},  // 228 fits
        {222, 80, 140, 0, OptionsRowArrangement::oneLine},          // loop off: + 2
        {221, 80, 140, 0, OptionsRowArrangement::stacked},
        {227, 80, 140, 120, OptionsRowArrangement::stacked},
    };
    for (const Case &c : cases)
        EXPECT_EQ(optionsRowArrangement(c.available, c.loop, c.seconds, c.selector), c.expected) << c.available;
    EXPECT_EQ(selectorIndent(300, 200), 44);
    EXPECT_EQ(selectorIndent(240, 200), 0);
}

TEST_F(PickerModelTest, DialogSizes)
{
    struct Case {
        QSize window;
        QSize focus, countdown, countup, target;
    } cases[] = {
        {{1920, 1080}, {500, 680}, {440, 660}, {440, 360}, {440, 420}},
        {{800, 600}, {500, 516}, {440, 516}, {440, 360}, {440, 420}},
        {{400, 300}, {360, 320}, {360, 320}, {360, 320}, {360, 320}},
    };
    const auto size = [](CountdownType t, QSize w) {
        return QSize(int(_dialogWidth(t, w.width())), int(_dialogHeight(t, w.height())));
    };
    for (const Case &c : cases) {
        EXPECT_EQ(size(CountdownType::focus, c.window), c.focus) << c.window.width();
        EXPECT_EQ(size(CountdownType::countdown, c.window), c.countdown) << c.window.width();
        EXPECT_EQ(size(CountdownType::countup, c.window), c.countup) << c.window.width();
        EXPECT_EQ(size(CountdownType::target, c.window), c.target) << c.window.width();
    }
}

}  // namespace

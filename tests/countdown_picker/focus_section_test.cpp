// The picker's focus section: its rules on the working copy, the section's
// controls in a window, the fourteen focus keys written by OK, and the
// white-noise picker's previews with their 8-second stops.
#include "picker_fixture.h"

#include "design/app_segmented_control.h"
#include "design/themed_switch.h"
#include "fakes/fake_audio.h"
#include "focus/focus_texts.h"
#include "focus/focus_white_noise_choice.h"
#include "focus/focus_white_noise_dialog.h"
#include "utils/countdown_picker/focus_section_model.h"
#include "utils/countdown_picker/focus_settings_section.h"
#include "utils/countdown_picker/focus_white_noise_picker.h"
#include "utils/future_steps.h"
#include "utils/player_manager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPromise>
#include <cmath>

namespace {

using namespace FocusSection;

class FocusSectionTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
    }
    void TearDown() override
    {
        PickerTest::TearDown();
        PlayerManager::reset();
    }
    CountdownPickerWidget copy = CountdownPickerWidget::fromSettings();
    std::shared_ptr<FakeAudioBackend> backend;
    QStringList previews() const { return backend->matching(QStringLiteral("preview.")); }
};

TEST_F(FocusSectionTest, StoredDefaultsAndTheLengthRules)
{
    copy = CountdownPickerWidget::fromSettings();
    EXPECT_EQ(timerMode(copy), FocusTimerMode::timed);
    EXPECT_EQ(copy.focus.focusDurationSeconds, 1500);
    EXPECT_TRUE(presetSelected(copy, kFocusPreset));
    EXPECT_TRUE(copy.focus.whiteNoiseEnabled);
    EXPECT_EQ(whiteNoiseChipText(copy.focus.whiteNoiseKey, copy.focus.whiteNoiseVolume), QStringLiteral("Ocean 30%"));
    EXPECT_FALSE(copy.focus.tickEnabled);
    EXPECT_TRUE(copy.focus.endSoundEnabled);
    EXPECT_FALSE(copy.focus.autoBreakEnabled);
    EXPECT_EQ(breakSeconds(copy), 300);
    EXPECT_TRUE(copy.focus.showSeconds);

    selectPreset(copy, kDeepFocusPreset);
    EXPECT_EQ((std::tuple{copy.hours, copy.minutes, copy.seconds}), (std::tuple{0, 50, 0}));
    EXPECT_TRUE(presetSelected(copy, kDeepFocusPreset));
    EXPECT_FALSE(presetSelected(copy, kFocusPreset));

    struct Case {
        TimeInfo value;
        int seconds;
        const char *text;
    } custom[] = {{{0, 25, 0}, 1500, "25 min"}, {{0, 0, 30}, 60, "1 min"}, {{1, 30, 45}, 5445, "1 h 30 min"},
                  {{99, 59, 59}, 359999, "99 h 59 min"}};
    for (const Case &c : custom) {
        applyCustomDuration(copy, c.value);
        EXPECT_EQ(copy.focus.focusDurationSeconds, c.seconds);
        EXPECT_EQ(copy.focus.lastPresetSeconds, 0);
        EXPECT_FALSE(presetSelected(copy, kFocusPreset)) << "a custom 25:00 selects no card";
        EXPECT_EQ(focusDurationText(copy.focus.focusDurationSeconds), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(focusPomodoroText(5445), QStringLiteral("3 tomatoes · Tap to set a custom length"));
    EXPECT_EQ(focusPomodoroText(1499), QStringLiteral("Tap to set a custom length"));
    EXPECT_EQ(focusPomodoroText(1500), QStringLiteral("1 tomatoes · Tap to set a custom length"));

    applyBreakDuration(copy, {0, 0, 0});
    EXPECT_EQ(breakSeconds(copy), 300);
    applyBreakDuration(copy, {0, 0, 1});
    EXPECT_EQ(breakSeconds(copy), 1);
}

TEST_F(FocusSectionTest, BreaksLoopAndWhiteNoiseKeepEachOtherConsistent)
{
    setLoop(copy, true);
    EXPECT_TRUE(copy.focus.autoBreakEnabled);
    setLoop(copy, false);
    EXPECT_TRUE(copy.focus.autoBreakEnabled) << "turning the loop off keeps automatic breaks";
    setLoop(copy, true);
    setAutoBreak(copy, false);
    EXPECT_FALSE(copy.focus.loopEnabled);
    setAutoBreak(copy, true);
    EXPECT_FALSE(copy.focus.loopEnabled);

    copy.focus.whiteNoiseEnabled = false;
    copy.focus.whiteNoiseKey = 0;
    setWhiteNoiseEnabled(copy, true);
    EXPECT_EQ(copy.focus.whiteNoiseKey, 1);
    EXPECT_EQ(whiteNoiseChipText(0, 0.3), QStringLiteral("Ocean 30%"));
    EXPECT_EQ(whiteNoiseChipText(13, 0.3), QStringLiteral("Ocean 30%")) << "a key that names no sound shows ocean";
    EXPECT_EQ(whiteNoiseChipText(3, 0.125), QStringLiteral("Campfire 13%")) << "halves away from zero";
    EXPECT_EQ(whiteNoiseChipText(3, std::nan("")), QStringLiteral("Campfire 0%"));
}

TEST_F(FocusSectionTest, TimerModeSelectorGeometry)
{
    struct Case {
        double label, width, segment, total;
    } cases[] = {{60, 500, 108, 220}, {60, 100, 48, 100}, {30, 180, 88, 180}, {30, 1000, 88, 180}, {200, 1000, 172, 348}};
    for (const Case &c : cases) {
        const SelectorGeometry g = timerModeSelector(c.label, c.width);
        EXPECT_DOUBLE_EQ(g.segment, c.segment) << c.label << " " << c.width;
        EXPECT_DOUBLE_EQ(g.total, c.total) << c.label << " " << c.width;
    }
}

TEST_F(FocusSectionTest, TheSectionHidesTheTimedRowsInFreeModeAndKeepsTheirValues)
{
    auto *view = new CountdownPickerView(copy, window.get());
    view->resize(500, 900);
    view->show();
    settle();
    FocusSettingsSection *section = view->focusSection();
    ASSERT_TRUE(section);
    if (const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        view->grab().save(dir + QStringLiteral("/focus-section.png"));
    }
    for (const char *id : {"focus-statistics-rule", "focus-mode-selector", "focus-timer-mode-timed", "focus-timer-mode-free",
                           "focus-preset-1500", "focus-preset-3000", "focus-custom-duration", "focus-white-noise-switch",
                           "focus-white-noise-selection"})
        EXPECT_TRUE(section->findChild<QWidget *>(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(section->timedRowsShown());
    EXPECT_EQ(section->chipText(), QStringLiteral("Ocean 30%"));

    section->findChild<ThemedSwitch *>(QStringLiteral("focus-loop-switch"))->click();
    EXPECT_TRUE(copy.focus.autoBreakEnabled);
    EXPECT_TRUE(section->findChild<ThemedSwitch *>(QStringLiteral("focus-auto-break-switch"))->isChecked());

    section->modeSelector()->segment(1)->click();
    settle();
    EXPECT_EQ(timerMode(copy), FocusTimerMode::free);
    EXPECT_FALSE(section->timedRowsShown());
    EXPECT_TRUE(section->findChild<QWidget *>(QStringLiteral("focus-auto-break-switch"))->isHidden() ||
                !section->findChild<QWidget *>(QStringLiteral("focus-auto-break-switch"))->isVisibleTo(section));
    EXPECT_TRUE(section->findChild<ThemedSwitch *>(QStringLiteral("focus-tick-switch"))->isVisibleTo(section));
    section->modeSelector()->segment(0)->click();
    settle();
    EXPECT_TRUE(copy.focus.loopEnabled) << "switching back shows the previous values";

    section->whiteNoiseSwitch()->click();
    EXPECT_FALSE(copy.focus.whiteNoiseEnabled);
    EXPECT_FALSE(section->findChild<QWidget *>(QStringLiteral("focus-white-noise-selection"))->isVisibleTo(section));
    EXPECT_TRUE(previews().isEmpty()) << "the section's switch plays nothing";
}

TEST_F(FocusSectionTest, TheTimerModeSegmentsShowAnIconBeforeTheirLabel)
{
    auto *view = new CountdownPickerView(copy, window.get());
    view->resize(500, 900);
    view->show();
    settle();
    FocusSettingsSection *section = view->focusSection();
    ASSERT_TRUE(section);
    const struct {
        const char *option, *label;
        QString text;
    } segments[] = {{"focus-mode-timed-option", "focus-timer-mode-timed", S::current().focusTimedMode()},
                    {"focus-mode-free-option", "focus-timer-mode-free", S::current().focusFreeMode()}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(segments[i].option);
        QAbstractButton *segment = section->modeSelector()->segment(i);
        auto *option = section->findChild<QWidget *>(QString::fromLatin1(segments[i].option));
        ASSERT_TRUE(option);
        EXPECT_TRUE(segment->isAncestorOf(option));
        EXPECT_EQ(option->width(), segment->width() - 8) << "a box S - 8 wide";
        auto *label = option->findChild<QLabel *>(QString::fromLatin1(segments[i].label));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), segments[i].text);
        auto *icon = option->findChild<QWidget *>(QStringLiteral("segment-icon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), QSize(18, 18));
        const QRect iconAt = icon->geometry(), labelAt = label->geometry();
        EXPECT_EQ(labelAt.left() - (iconAt.right() + 1), 6) << "the icon, 6 px, then the label";
        // Icon and label together sit in the middle of the box.
        const int left = iconAt.left(), right = labelAt.left() + label->sizeHint().width();
        EXPECT_LE(std::abs(left - (option->width() - right)), 2);
        // The icon draws something.
        const QImage image = icon->grab().toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 200;
        EXPECT_GT(inked, 10);
    }
}

TEST_F(FocusSectionTest, OkWritesAllFourteenFocusKeysWithTheGeneralTickSound)
{
    SettingsManager::_bimSoundIndex = 7;
    SettingsManager::_bimVolume = 0.4;
    copy.focus.tickEnabled = true;
    selectPreset(copy, kDeepFocusPreset);
    _CountdownPickerWidgetState state(copy);
    _applyFocusPickerSettings(state);
    EXPECT_EQ(SettingsManager::_focusDurationSeconds, 3000) << "in memory at once";
    const OrderedJson main = readMain();
    const char *keys[] = {"focus_timer_mode",          "focus_duration_seconds", "focus_break_duration_seconds",
                          "focus_last_preset_seconds", "focus_auto_break_enabled", "focus_loop_enabled",
                          "focus_show_seconds",        "focus_white_noise_enabled", "focus_white_noise_key",
                          "focus_white_noise_volume",  "focus_tick_enabled",     "focus_tick_sound_key",
                          "focus_tick_volume",         "focus_end_sound_enabled"};
    for (const char *key : keys)
        EXPECT_TRUE(main.contains(key)) << key;
    EXPECT_EQ(main["focus_duration_seconds"], 3000);
    EXPECT_EQ(main["focus_tick_sound_key"], 7);
    EXPECT_DOUBLE_EQ(main["focus_tick_volume"].get<double>(), 0.4);
}

TEST_F(FocusSectionTest, PreviewsLoopAndStopEightSecondsAfterTheyBegan)
{
    // Rain, then Forest 5 s later: Rain's stop timer does nothing; Forest stops at 13 s.
    FocusNoisePreview preview;
    preview.preview(2, true, 0.3);
    EXPECT_TRUE(previews().contains(QStringLiteral("preview.play sounds/background/rain.mp3"))) << previews().join(", ").toStdString();
    backend->journal.clear();
    timers->advance(5000);
    preview.preview(5, true, 0.3);
    EXPECT_TRUE(previews().contains(QStringLiteral("preview.play sounds/background/forest.mp3")));
    backend->journal.clear();
    timers->advance(3000);  // Rain's 8 s
    EXPECT_TRUE(previews().filter(QStringLiteral("stop")).isEmpty());
    timers->advance(5000);  // Forest's 8 s
    EXPECT_FALSE(previews().filter(QStringLiteral("stop")).isEmpty());
    EXPECT_FALSE(preview.timerPending());

    // Off stops at once; a key without a sound neither plays nor stops.
    backend->journal.clear();
    preview.preview(1, true, 0.3);
    preview.preview(1, false, 0.3);
    EXPECT_FALSE(previews().filter(QStringLiteral("stop")).isEmpty());
    backend->journal.clear();
    timers->advance(8000);
    EXPECT_TRUE(previews().isEmpty()) << "the stopped preview's timer does nothing";
    preview.preview(13, true, 0.3);
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(FocusSectionTest, ThePickerEditsTheCopyPreviewsAndStopsWhenClosed)
{
    copy.focus.whiteNoiseEnabled = false;
    copy.focus.whiteNoiseKey = 0;
    int redraws = 0;
    FocusWhiteNoiseDialog *dialog = nullptr;
    QFuture<void> closed = _openFocusWhiteNoisePicker(window.get(), copy, [&] { ++redraws; }, &dialog);
    settle();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(previews().isEmpty()) << "opening plays nothing";
    EXPECT_FALSE(dialog->slider()) << "only the header while off";

    dialog->setEnabled(true);
    EXPECT_TRUE(copy.focus.whiteNoiseEnabled);
    EXPECT_EQ(copy.focus.whiteNoiseKey, 1) << "on with a key of 0 selects ocean";
    EXPECT_TRUE(previews().contains(QStringLiteral("preview.play sounds/background/ocean.mp3")));
    dialog->selectType(2);
    EXPECT_EQ(copy.focus.whiteNoiseKey, 2);
    dialog->dragVolume(0.65);
    EXPECT_DOUBLE_EQ(copy.focus.whiteNoiseVolume, 0.65);
    EXPECT_EQ(previews().last(), QStringLiteral("preview.setVolume 0.65"));
    EXPECT_GE(redraws, 3);
    EXPECT_EQ(SettingsManager::_focusWhiteNoiseKey, 1) << "nothing reaches the store";

    backend->journal.clear();
    dialog->requestClose();
    finish(closed);
    EXPECT_FALSE(previews().filter(QStringLiteral("stop")).isEmpty());
}

}  // namespace

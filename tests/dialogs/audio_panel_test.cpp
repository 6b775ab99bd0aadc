// The tick-sound picker and the audio panel: OK, Cancel and the preview's
// volume in the picker; the panel's change test, white-noise choices and
// previews, Save's writes (in order, once, stopped by a failed write) with
// what plays afterwards, the follow-up by opener and result, hand-edited
// stored values, and the clock page's audio button.
#include "dialogs_fixture.h"

#include "audio/audio_control_panel.h"
#include "design/desktop_dialog_frame.h"
#include "design/sound_tile.h"
#include "design/tv_focus.h"
#include "fakes/fake_clock.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_hooks.h"
#include "flip_clock/flip_clock_page.h"
#include "settings/show_pages.h"
#include "utils/voice_picker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <limits>

namespace {

using SM = SettingsManager;

class AudioPanelTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        openWindow();
        FlipClockPageServices::instance().replacePage = [this](FlipClockPage *) { ++replaced; };
    }

    AudioControlPanel *panel() const { return top() ? top()->findChild<AudioControlPanel *>() : nullptr; }
    VoicePickerWidget *picker() const { return top() ? top()->findChild<VoicePickerWidget *>() : nullptr; }

    // Opens the panel over the window and returns it.
    AudioControlPanel *open(bool fromSettings = true)
    {
        followUp = showAudioControlPanel(window.get(), fromSettings);
        settle();
        return panel();
    }

    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Presses Save and waits until the panel has closed or Save is pressed-able again.
    void save(AudioControlPanel *p)
    {
        QPointer<AudioControlPanel> guard(p);
        click(p->saveButton());
        ASSERT_TRUE(TestSupport::waitFor([&] { return !guard || guard->saveButton()->isEnabled(); }));
        settle();
    }

    int previewPlays(const QString &path) const { return int(backend->matching("preview.play " + path).size()); }

    QFuture<void> followUp;
    int replaced = 0;
};

// ---------------------------------------------------------------- picker

TEST_F(AudioPanelTest, PickerOkHandsBackTheHighlightedSoundAndCancelHandsBackNothing)
{
    struct Case {
        const char *name;
        QList<int> taps;
        bool ok;
        std::optional<int> picked;
    } cases[] = {
        {"OK without a tap", {}, true, 2},
        {"OK after taps", {5, 9}, true, 9},
        {"Cancel after taps", {5, 9}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend->journal.clear();
        std::optional<int> picked;
        showVoicePickerDialog(window.get(), [&](int i) { picked = i; }, SM::_bimSoundIndex, SM::_bimSoundList);
        VoicePickerWidget *p = picker();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->tile(2)->isSelected()) << "the stored default";
        EXPECT_EQ(p->tile(2)->name(), "Punch Clock");
        for (int i : c.taps)
            click(p->tile(i));
        if (!c.taps.isEmpty())
            EXPECT_TRUE(p->tile(c.taps.last())->isSelected() && !p->tile(2)->isSelected());
        const int stopsBefore = int(backend->matching("preview.stop").size());
        click(c.ok ? dialog()->okButton() : dialog()->cancelButton());
        settle();
        EXPECT_EQ(openLayers(), 0);
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(int(backend->matching("preview.stop").size()) - stopsBefore, c.ok ? 1 : 0)
            << "OK stops the preview; Cancel lets it run to its end";
    }
}

TEST_F(AudioPanelTest, PickerTapsPreviewOnceAtTheStoredTickVolume)
{
    SM::_bimVolume = 0.35;
    showVoicePickerDialog(window.get(), [](int) {}, 0, SM::_bimSoundList);
    VoicePickerWidget *p = picker();
    click(p->tile(7));
    click(p->tile(7));
    EXPECT_EQ(previewPlays("sounds/bim/7.mp3"), 2) << "a second tap restarts the sound";
    auto preview = backend->player("preview");
    ASSERT_TRUE(preview);
    EXPECT_DOUBLE_EQ(preview->volume, 0.35);
    EXPECT_EQ(preview->releaseMode, AudioReleaseMode::release) << "played once, not looped";
    EXPECT_EQ(p->selectedIndex, 7);
}

TEST_F(AudioPanelTest, SoundNamesComeFromTheirKeysAndUnknownKeysShowAsThemselves)
{
    const std::pair<QString, QString> cases[] = {
        {"bimSoundQuartzClock", "Quartz Wall Clock"},
        {"bimSoundPocketWatch", "Pocket Watch"},
        {"noSuchSound", "noSuchSound"},
    };
    for (const auto &[key, name] : cases)
        EXPECT_EQ(VoicePickerWidget::_getLocalizedBimSoundName(key), name);
    EXPECT_EQ(_AudioControlPanelState::_getLocalizedWhiteNoiseName("whiteNoiseNone"), "None");
    EXPECT_EQ(_AudioControlPanelState::_getLocalizedWhiteNoiseName("whiteNoiseRaindrops"), "Raindrops");
    EXPECT_EQ(_AudioControlPanelState::_getLocalizedWhiteNoiseName("rain"), "rain");
    // Every tick sound and every tile has a glyph and a translated name.
    for (const BimSoundInfo &sound : SM::_bimSoundList) {
        EXPECT_NE(materialIconByName(sound.icon), AppIcons::none) << sound.icon.toStdString();
        EXPECT_NE(VoicePickerWidget::_getLocalizedBimSoundName(sound.nameKey), sound.nameKey);
    }
    for (const WhiteNoiseItem &item : _AudioControlPanelState::whiteNoiseItems())
        EXPECT_NE(_AudioControlPanelState::_getLocalizedWhiteNoiseName(item.nameKey), item.nameKey);
}

// ---------------------------------------------------------------- panel

TEST_F(AudioPanelTest, SaveTurnsOnForAChangeAndAVolumeMustMoveMoreThanAHundredth)
{
    SM::_bimSound = true;
    SM::_whiteNoiseType = int(WhiteNoiseType::rain);
    struct Case {
        const char *name;
        std::function<void(_AudioControlPanelState &)> change;
        bool enabled;
    } cases[] = {
        {"nothing", [](auto &) {}, false},
        {"tick volume +0.005", [](auto &s) { s._onBimVolumeChanged(0.805); }, false},
        {"tick volume +0.02", [](auto &s) { s._onBimVolumeChanged(0.82); }, true},
        {"white-noise volume -0.005", [](auto &s) { s._onWhiteNoiseVolumeChanged(0.495); }, false},
        {"white-noise volume -0.02", [](auto &s) { s._onWhiteNoiseVolumeChanged(0.48); }, true},
        {"tick off", [](auto &s) { s._onBimSoundToggle(false); }, true},
        {"another tick sound", [](auto &s) { s._onBimSoundPicked(4); }, true},
        {"another white noise", [](auto &s) { s._onWhiteNoiseChanged(WhiteNoiseType::forest); }, true},
        {"white noise off", [](auto &s) { s._onWhiteNoiseEnableChanged(false); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        _AudioControlPanelState state;
        state.start();
        c.change(state);
        EXPECT_EQ(state._hasAnyChanges(), c.enabled);
    }
    // The panel's button follows the slider.
    AudioControlPanel *p = open();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->saveButton()->isEnabled());
    p->bimVolumeRow()->slider()->options().onChanged(0.805);
    EXPECT_FALSE(p->saveButton()->isEnabled());
    p->bimVolumeRow()->slider()->options().onChanged(0.82);
    EXPECT_TRUE(p->saveButton()->isEnabled());
    EXPECT_EQ(backend->matching("bim.setVolume").last(), "bim.setVolume 0.82") << "the tick player follows";
    EXPECT_DOUBLE_EQ(SM::_bimVolume, 0.8) << "stored only by Save";
}

TEST_F(AudioPanelTest, WhiteNoiseChosenAndSwitchedOffAgainIsNoChange)
{
    SM::_whiteNoiseVolume = 0.4;
    AudioControlPanel *p = open(false);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->whiteNoiseSwitch()->isChecked());
    EXPECT_FALSE(p->whiteNoiseVolumeRow()->isVisible());
    EXPECT_DOUBLE_EQ(p->whiteNoiseOpacity(), 0.5);
    grab(top(), "audio-panel-white-noise-off.png");

    click(p->whiteNoiseTile(WhiteNoiseType::rain));
    EXPECT_TRUE(p->whiteNoiseSwitch()->isChecked());
    EXPECT_TRUE(p->whiteNoiseTile(WhiteNoiseType::rain)->isSelected());
    EXPECT_TRUE(p->whiteNoiseVolumeRow()->isVisible());
    EXPECT_DOUBLE_EQ(p->whiteNoiseOpacity(), 1.0);
    EXPECT_EQ(previewPlays("sounds/background/rain.mp3"), 1);
    auto preview = backend->player("preview");
    EXPECT_EQ(preview->releaseMode, AudioReleaseMode::loop);
    EXPECT_DOUBLE_EQ(preview->volume, 0.4);
    p->whiteNoiseVolumeRow()->slider()->options().onChanged(0.6);
    EXPECT_DOUBLE_EQ(preview->volume, 0.6) << "the running preview follows the slider";
    grab(top(), "audio-panel-white-noise-on.png");

    click(p->whiteNoiseSwitch());
    EXPECT_EQ(preview->state, AudioPlayerState::stopped);
    EXPECT_TRUE(p->whiteNoiseTile(WhiteNoiseType::rain)->isSelected());
    EXPECT_TRUE(p->whiteNoiseVolumeRow()->isVisible());
    EXPECT_DOUBLE_EQ(p->whiteNoiseOpacity(), 0.5);
    p->whiteNoiseVolumeRow()->slider()->options().onChanged(0.4);  // back where it was
    EXPECT_TRUE(p->saveButton()->isEnabled()) << "the highlight moved";

    backend->journal.clear();
    click(p->saveButton());
    settle();
    EXPECT_EQ(openLayers(), 0);
    EXPECT_EQ(SM::_whiteNoiseType, 0);
    EXPECT_TRUE(backend->matching("whiteNoise.").isEmpty()) << "nothing written, nothing played";
    EXPECT_FALSE(restartAsked());
    ASSERT_TRUE(TestSupport::waitFor([&] { return followUp.isFinished(); }));
}

TEST_F(AudioPanelTest, SwitchingWhiteNoiseOnWithNoChoicePicksOceanAndPreviewsIt)
{
    AudioControlPanel *p = open();
    click(p->whiteNoiseSwitch());
    EXPECT_EQ(p->state()._selectedWhiteNoise, WhiteNoiseType::ocean);
    EXPECT_TRUE(p->whiteNoiseTile(WhiteNoiseType::ocean)->isSelected());
    EXPECT_EQ(previewPlays("sounds/background/ocean.mp3"), 1);
    // A tap on the highlighted tile starts it again.
    click(p->whiteNoiseTile(WhiteNoiseType::ocean));
    EXPECT_EQ(previewPlays("sounds/background/ocean.mp3"), 2);
}

TEST_F(AudioPanelTest, SaveWritesTheFiveValuesThenPlaysWhatNowAppliesAndRestarts)
{
    struct Case {
        const char *name;
        bool focusActive;
        RunMode mode;
        bool fromSettings;
        bool restart;
    } cases[] = {
        {"from the clock page", false, RunMode::settings, false, true},
        {"from the basic settings", false, RunMode::settings, true, true},
        {"during a focus session", true, RunMode::settings, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SM::_whiteNoiseType = int(WhiteNoiseType::rain);
        SM::_bimSound = false;
        SM::_focusActive = c.focusActive;
        SM::_focusWhiteNoiseKey = int(WhiteNoiseType::forest);
        SM::_focusWhiteNoiseEnabled = true;
        SM::_runMode = c.mode;
        timers->requestedDelays.clear();
        replaced = 0;
        AudioControlPanel *p = open(c.fromSettings);
        ASSERT_TRUE(p);
        click(p->whiteNoiseTile(WhiteNoiseType::thunder));
        backend->journal.clear();
        save(p);
        EXPECT_EQ(openLayers(), 0);
        EXPECT_EQ(SM::_whiteNoiseType, int(WhiteNoiseType::thunder));
        EXPECT_EQ(SM::getItem("whiteNoiseType"), int(WhiteNoiseType::thunder));
        EXPECT_EQ(SM::getItem("bimSound"), false) << "every value is written, changed or not";
        EXPECT_EQ(SM::getItem("bimSoundIndex"), 2);
        EXPECT_EQ(SM::getItem("whiteNoiseVolume"), 0.5);
        const QStringList plays = backend->matching("whiteNoise.play");
        ASSERT_EQ(plays.size(), 1);
        EXPECT_EQ(plays.first(), c.focusActive ? "whiteNoise.play sounds/background/forest.mp3"
                                               : "whiteNoise.play sounds/background/thunder.mp3");
        EXPECT_FALSE(backend->matching("preview.stop").isEmpty());
        ASSERT_TRUE(TestSupport::waitFor([&] { return followUp.isFinished(); }));
        EXPECT_EQ(restartAsked(), c.restart);
        EXPECT_EQ(replaced, 0);
    }
    SM::_focusActive = false;
}

TEST_F(AudioPanelTest, SwitchingStoredWhiteNoiseOffStoresZeroAndStopsIt)
{
    SM::_whiteNoiseType = int(WhiteNoiseType::rain);
    AudioControlPanel *p = open();
    EXPECT_TRUE(p->whiteNoiseSwitch()->isChecked());
    EXPECT_TRUE(p->whiteNoiseTile(WhiteNoiseType::rain)->isSelected());
    click(p->whiteNoiseSwitch());
    backend->journal.clear();
    save(p);
    EXPECT_EQ(SM::getItem("whiteNoiseType"), 0);
    EXPECT_FALSE(backend->matching("whiteNoise.stop").isEmpty());
    EXPECT_TRUE(backend->matching("whiteNoise.play").isEmpty());
    ASSERT_TRUE(TestSupport::waitFor([&] { return followUp.isFinished(); }));
    EXPECT_TRUE(restartAsked());
}

TEST_F(AudioPanelTest, AFailedWriteKeepsThePanelOpenAndSaveRunsOnceAtATime)
{
    for (int failing : {1, 3, 5}) {
        SCOPED_TRACE(failing);
        SM::_bimSound = false;
        std::atomic<int> n{0};
        // The writes wait (on the writer's thread) until the test lets them go,
        // so the save is surely still running at the second press.
        std::atomic<bool> held{true};
        JsonFileStore::setWriteFault([&](const QString &) {
            while (held)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ++n == failing ? QStringLiteral("disk full") : QString();
        });
        QPointer<AudioControlPanel> p = open();
        ASSERT_TRUE(p);
        click(p->bimSwitch());
        backend->journal.clear();
        click(p->saveButton());
        EXPECT_FALSE(p->saveButton()->isEnabled()) << "no second save while one runs";
        click(p->saveButton());
        held = false;
        ASSERT_TRUE(TestSupport::waitFor([&] { return !p || p->saveButton()->isEnabled(); }));
        settle();
        ASSERT_TRUE(p);
        EXPECT_EQ(n.load(), failing) << "nothing written after the failure, and only one run";
        EXPECT_EQ(openLayers(), 1);
        EXPECT_TRUE(p->bimSwitch()->isChecked()) << "the working values stay";
        EXPECT_TRUE(backend->matching("whiteNoise.").isEmpty()) << "nothing played";
        EXPECT_FALSE(restartAsked());
        // Pressed again without the fault, it saves and closes.
        JsonFileStore::setWriteFault({});
        save(p);
        EXPECT_EQ(openLayers(), 0);
        ASSERT_TRUE(TestSupport::waitFor([&] { return followUp.isFinished(); }));
        EXPECT_TRUE(restartAsked());
        EXPECT_EQ(SM::getItem("bimSound"), true);
        timers->requestedDelays.clear();
    }
}

TEST_F(AudioPanelTest, TickOffHidesTheChipAndVolumeAndKeepsThePickedSound)
{
    SM::_bimSound = true;
    AudioControlPanel *p = open();
    EXPECT_EQ(p->bimChipText(), "Punch Clock");
    EXPECT_EQ(p->bimVolumeRow()->percent(), "80%");
    grab(top(), "audio-panel-tick-on.png");
    // The chip opens the picker over the panel; OK hands the sound back.
    click(p->bimChip());
    VoicePickerWidget *pick = picker();
    ASSERT_TRUE(pick);
    grab(top(), "tick-sound-picker.png");
    click(pick->tile(10));
    click(dialog()->okButton());
    settle();
    EXPECT_EQ(panel(), p);
    EXPECT_EQ(p->bimChipText(), "Chess Clock");
    click(p->bimSwitch());
    EXPECT_FALSE(p->bimChip()->isVisible());
    EXPECT_FALSE(p->bimVolumeRow()->isVisible());
    save(p);
    EXPECT_EQ(SM::getItem("bimSound"), false);
    EXPECT_EQ(SM::getItem("bimSoundIndex"), 10);
    EXPECT_EQ(SM::getItem("bimVolume"), 0.8);
}

TEST_F(AudioPanelTest, HandEditedStoredValuesAreReadWithinRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int bimIndex, noiseType;
        double bimVolume, noiseVolume;
        int shownIndex;
        bool noiseOn;
        double shownBimVolume, shownNoiseVolume;
    } cases[] = {
        {40, 99, nan, 3.0, 2, false, 0.8, 1.0},
        {-1, -5, -0.5, std::numeric_limits<double>::infinity(), 2, false, 0.0, 0.5},
        {11, 12, 0.125, 0.3, 11, true, 0.125, 0.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bimIndex);
        SM::_bimSound = true;
        SM::_bimSoundIndex = c.bimIndex;
        SM::_whiteNoiseType = c.noiseType;
        SM::_bimVolume = c.bimVolume;
        SM::_whiteNoiseVolume = c.noiseVolume;
        AudioControlPanel *p = open();
        ASSERT_TRUE(p);
        _AudioControlPanelState &s = p->state();
        EXPECT_EQ(s._bimSoundIndex, c.shownIndex);
        EXPECT_EQ(s._whiteNoiseEnabled, c.noiseOn);
        EXPECT_DOUBLE_EQ(s._bimVolume, c.shownBimVolume);
        EXPECT_DOUBLE_EQ(s._whiteNoiseVolume, c.shownNoiseVolume);
        EXPECT_EQ(p->bimChipText(), SM::_bimSoundList[c.shownIndex].nameKey == "bimSoundPocketWatch"
                                        ? "Pocket Watch"
                                        : "Punch Clock");
        // Save writes what the panel showed.
        click(p->bimSwitch());
        save(p);
        EXPECT_EQ(SM::getItem("bimSoundIndex"), c.shownIndex);
        EXPECT_EQ(SM::getItem("whiteNoiseType"), c.noiseOn ? c.noiseType : 0);
        EXPECT_EQ(SM::getItem("bimVolume"), c.shownBimVolume);
        EXPECT_EQ(SM::getItem("whiteNoiseVolume"), c.shownNoiseVolume);
    }
    EXPECT_EQ(AudioVolumeRow(0.125, {}, true).percent(), "13%");
}

TEST_F(AudioPanelTest, LeavingWithoutSaveReplacesTheClockPageUnlessOpenedFromTheSettings)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 41, 0)));
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    FlipClockPage page;
    page.resize(1080, 760);
    page.show();
    timers->runDue();
    settle();
    struct Case {
        const char *name;
        bool fromSettings;
        bool outside;  // a click outside, else the frame's close button
        int replaced;
    } cases[] = {
        {"close button, clock page", false, false, 1},
        {"click outside, clock page", false, true, 1},
        {"close button, basic settings", true, false, 0},
        {"click outside, basic settings", true, true, 0},
    };
    processes->starts.clear();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        replaced = 0;
        QFuture<void> done = showAudioControlPanel(&page, c.fromSettings);
        settle();
        OverlayLayer *layer = top(&page);
        ASSERT_TRUE(layer);
        auto *p = layer->findChild<AudioControlPanel *>();
        click(p->whiteNoiseTile(WhiteNoiseType::birds));
        EXPECT_EQ(backend->player("preview")->state, AudioPlayerState::playing);
        if (c.outside)
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        else
            click(layer->findChild<DesktopDialogFrame *>()->closeButton());
        ASSERT_TRUE(TestSupport::waitFor([&] { return done.isFinished(); }));
        settle();
        EXPECT_EQ(openLayers(&page), 0);
        EXPECT_EQ(backend->player("preview")->state, AudioPlayerState::stopped);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(SM::_whiteNoiseType, 0);
    }
    timers->advanceWithClock(clock, 1500);
    EXPECT_TRUE(processes->starts.empty()) << "no restart without a save";
}

TEST_F(AudioPanelTest, TheClockPagesAudioButtonOpensThePanelWithTheSoundsHeld)
{
    installPageOpeners();
    auto *layer = new ClockControlsLayer(window.get(), [] {}, window.get());
    layer->setGeometry(window->rect());
    layer->show();
    ClockPageFacts facts;
    facts.controlsVisible = true;
    layer->apply(facts, 1.0, false);
    QAbstractButton *audio = layer->button("action-audio");
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->isEnabled());
    click(audio);
    settle();
    ASSERT_TRUE(panel());
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    click(top()->findChild<DesktopDialogFrame *>()->closeButton());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !TickSilence::isHeld(); }));
}

// On the desktop the arrow keys stay with the tiles: arrow-down on a tile of
// the last row does not jump to Save (that is the remote control's way).
TEST_F(AudioPanelTest, TileKeysAreLeftToTheTilesOnTheDesktop)
{
    AudioControlPanel *p = open();
    ASSERT_TRUE(p);
    window->activateWindow();
    for (WhiteNoiseType type : {WhiteNoiseType::ocean, WhiteNoiseType::thunder, WhiteNoiseType::raindrops}) {
        SCOPED_TRACE(int(type));
        SoundTile *tile = p->whiteNoiseTile(type);
        ASSERT_TRUE(tile);
        tile->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(TestSupport::waitFor([&] { return tile->hasFocus(); }));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        EXPECT_FALSE(_AudioControlPanelState::_handleWhiteNoiseItemKey(int(type) - 1, &down));
        QTest::keyClick(tile, Qt::Key_Down);
        EXPECT_NE(QApplication::focusWidget(), p->saveButton()) << "the focus does not jump to Save";
    }
}

}  // namespace

#pragma once
// The timer-type picker's content for the focus type: the statistics entry,
// the timer-mode selector, the rule line, the run-mode group, the preset
// cards and the custom length (timed only), the sound card and the behaviour
// card. Every control edits the picker's working copy; nothing is stored
// until OK (focus_section_model.h holds the rules).
//
// Built once for the focus type and brought up to date in place on every
// redraw, so a slider being dragged is never rebuilt under the pointer.
#include "utils/countdown_picker/countdown_picker_model.h"
#include "utils/time_picker.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <functional>

class AppSegmentedControl;
class QLabel;
class ThemedSwitch;
class TvSlider;

class FocusSettingsSection : public QWidget {
    Q_OBJECT
public:
    // runModes: the picker's run-mode group, placed after the rule line;
    // redraw: the picker's redraw after a change of the copy.
    FocusSettingsSection(_CountdownPickerWidgetState &state, QWidget *runModes, std::function<void()> redraw,
                         QWidget *parent = nullptr);

    // Brings every control up to the working copy.
    void refresh();

    // The controls by their identities; the tests use them too.
    AppSegmentedControl *modeSelector() const { return m_modes; }
    QWidget *presetCard(int seconds) const;
    QWidget *customCard() const { return m_custom; }
    ThemedSwitch *whiteNoiseSwitch() const { return m_noiseSwitch; }
    TvSlider *volumeSlider() const { return m_volume; }
    QString chipText() const;
    bool timedRowsShown() const;

    // The dialogs (futures complete when they close).
    void _openFocusStatsFromCountdownPicker();
    QFuture<void> _openFocusDurationPicker();
    QFuture<void> _openFocusBreakDurationPicker();
    QFuture<void> _openFocusWhiteNoisePicker();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed();  // one redraw after a change of the copy
    void placeModeSelector();
    void placeChip();
    QWidget *switchRow(const QString &id, char16_t icon, const QString &label, bool emphasized,
                       std::function<void(bool)> onChange, ThemedSwitch **out, std::function<void()> onLabelTap = {});
    QFuture<void> openLengthDialog(const QString &title, int seconds, std::function<void(const TimeInfo &)> confirm);

    _CountdownPickerWidgetState &m_state;
    std::function<void()> m_redraw;
    AppSegmentedControl *m_modes = nullptr;
    QWidget *m_timedBlock = nullptr;  // presets and custom length
    QList<QPair<int, QWidget *>> m_presets;
    QWidget *m_custom = nullptr;
    QLabel *m_customLength = nullptr;
    QLabel *m_customPomodoros = nullptr;
    ThemedSwitch *m_noiseSwitch = nullptr;
    QWidget *m_chipLine = nullptr;
    QWidget *m_chip = nullptr;
    QWidget *m_volumeLine = nullptr;
    TvSlider *m_volume = nullptr;
    ThemedSwitch *m_tickSwitch = nullptr;
    QWidget *m_endSoundBlock = nullptr;
    ThemedSwitch *m_endSoundSwitch = nullptr;
    QWidget *m_autoBreakBlock = nullptr;
    ThemedSwitch *m_autoBreakSwitch = nullptr;
    QLabel *m_breakValue = nullptr;
    ThemedSwitch *m_loopSwitch = nullptr;
    ThemedSwitch *m_secondsSwitch = nullptr;
    bool m_refreshing = false;
};

#pragma once
// The timer-type picker's body: the type control above the content of the
// chosen type (run-mode group, countdown wheels with chips and options, the
// target's date-time wheels, the seconds switch). It draws the working copy
// and forwards every choice to _CountdownPickerWidgetState; the dialog reads
// the state's getters on OK.
//
// Sections are kept while their type stays: the wheels the user is turning are
// never rebuilt under the pointer. The countdown wheels are made anew only
// when the state raises its generation (a chip, a type switch).
#include "utils/countdown_picker/countdown_picker_model.h"
#include "utils/date_time_picker.h"
#include "utils/time_picker.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class AppSegmentedControl;
class QVBoxLayout;
class QVariantAnimation;
class CountdownOptionsRow;
class RunModeGroup;
class ChipWrap;
class ThemedSwitch;
class FocusSettingsSection;

class CountdownPickerView : public QWidget {
    Q_OBJECT
public:
    // copy: the dialog's working copy; it outlives the view.
    explicit CountdownPickerView(CountdownPickerWidget &copy, QWidget *parent = nullptr);
    ~CountdownPickerView() override;

    _CountdownPickerWidgetState &state() { return *m_state; }
    AppSegmentedControl *typeControl() const { return m_types; }
    TimePickerWidget *timePicker() const { return m_timePicker; }
    AdaptiveScrollDateTimePicker *targetPicker() const { return m_targetPicker; }
    CountdownOptionsRow *optionsRow() const { return m_options; }
    FocusSettingsSection *focusSection() const;
    const TargetBounds &bounds() const { return m_bounds; }

    // Brings the view up to the state (the state asks for it after each change).
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildSection();
    void rebuildTimePicker();
    void rebuildChips();
    void animateContent(bool typeChanged);
    QWidget *secondsSwitchLine(QWidget *parent);

    std::unique_ptr<_CountdownPickerWidgetState> m_state;
    AppSegmentedControl *m_types = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QPointer<QWidget> m_section;
    std::optional<CountdownType> m_builtType;
    int m_builtGeneration = -1;
    TargetBounds m_bounds;
    QPointer<RunModeGroup> m_runModes;
    QPointer<QWidget> m_timeCard;
    QPointer<TimePickerWidget> m_timePicker;
    QPointer<ChipWrap> m_chips;
    QPointer<CountdownOptionsRow> m_options;
    QPointer<AdaptiveScrollDateTimePicker> m_targetPicker;
    QPointer<ThemedSwitch> m_secondsSwitch;
    QPointer<FocusSettingsSection> m_focusSection;
    QVariantAnimation *m_sizeAnimation = nullptr;
    QVariantAnimation *m_fadeAnimation = nullptr;
    bool m_refreshing = false;
};

// The countdown's options row: loop switch, loop-interval selector, seconds
// switch, arranged by their measured widths.
class CountdownOptionsRow : public QWidget {
    Q_OBJECT
public:
    CountdownOptionsRow(_CountdownPickerWidgetState &state, QWidget *parent = nullptr);
    void refresh();
    OptionsRowArrangement arrangement() const { return m_arrangement; }
    ThemedSwitch *loopSwitch() const { return m_loopSwitch; }
    ThemedSwitch *secondsSwitch() const { return m_secondsSwitch; }
    QWidget *selector() const { return m_selector; }
    // The loop-interval menu as it would open (tests read its entries).
    void openIntervalMenu();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply);

    _CountdownPickerWidgetState &m_state;
    ThemedSwitch *m_loopSwitch;
    QWidget *m_loopLabel;
    QWidget *m_selector;
    ThemedSwitch *m_secondsSwitch;
    QWidget *m_secondsLabel;
    OptionsRowArrangement m_arrangement = OptionsRowArrangement::oneLine;
};

#pragma once
// The basic settings dialog's content: four cards of switches, selectors, a
// drop-down, the slogan field and the rows that open other screens. It edits
// a working copy (BasicSettingsValues) and stores nothing; the dialog's Save
// stores the copy (saveBasicSettings). A control changes the copy and
// refreshes the controls in place, so the slogan field keeps its focus and
// cursor. The flip-effect and anti-screen-burn rows change form with the
// width they get.
#include "settings/basic_settings_values.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QWidget>
#include <functional>

class AppSegmentedControl;
class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QMenu;

class BasicSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit BasicSettingsWidget(std::function<void()> onLanguagePageExit = {}, QWidget *parent = nullptr);

    BasicSettingsValues values;
    const std::function<void()> onLanguagePageExit;

    // Parts, found by tests.
    QAbstractButton *switchFor(const QString &key) const;  // "hour24", "displayDate", ...
    QWidget *solarLunarSelector() const;
    AppSegmentedControl *flipEffectSelector() const { return m_flipSelector; }
    QWidget *flipEffectTitle() const { return m_flipTitle; }
    QWidget *frequencyButton() const { return m_freqButton; }
    QWidget *antiBurnTitle() const { return m_antiBurnTitle; }
    QMenu *frequencyMenu() const { return m_freqMenu; }
    QLineEdit *sloganField() const { return m_slogan; }
    QAbstractButton *optionsButton() const { return m_options; }
    QAbstractButton *row(const QString &key) const;  // "moments", "focus", "audio", "language", "about"
    QString languageName() const;

    // Whether the two width-dependent rows are stacked (title above control).
    bool flipEffectStacked() const { return m_flipStacked; }
    bool antiBurnStacked() const { return m_antiBurnStacked; }

    // The interval list, the selected label and the drop-down items, rebuilt
    // at each refresh; the label stays when no entry matches.
    QList<TimeDescItem> _anitScreenFreqList;
    QString _anitScreenFreqLabel;
    void _initAnitScreenDropdownMenuItems();

    double _flipEffectOptionWidth(double rowWidth) const;
    double _antiScreenFrequencyButtonWidth() const;
    static double _settingTextWidth(const QString &text, double size, int weight = 400);

    // The operations behind the controls.
    void _onSloganSwitch(bool on);
    void _openHourPicker();
    void _onLanguagePicked(int index);
    void _chooseInterval(int minutes);
    void _showDisplayProtectionInfo();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCard1();
    QWidget *buildCard2();
    QWidget *buildCard3();
    QWidget *buildCard4();
    QWidget *switchRow(const QString &key, QWidget *title, bool *field);
    QWidget *navigationRow(const QString &key, char16_t icon, const QString &title, const QString &subtitle,
                           const QString &trailing, bool enabled, std::function<void()> onTap);
    QWidget *_buildFlipEffectSetting();
    void buildFlipSelector(double optionWidth);
    QWidget *buildSolarLunarWidget();
    QWidget *titleAndHelp();
    QWidget *_buildAntiScreenBurnFrequencySelector();
    void refresh();
    void relayout();

    QList<std::pair<QString, QAbstractButton *>> m_switches;
    QList<std::pair<QString, QAbstractButton *>> m_rows;
    QWidget *m_column = nullptr;
    QWidget *m_dateTitle = nullptr;
    QBoxLayout *m_dateLayout = nullptr;
    QWidget *m_solarLunar = nullptr;
    AppSegmentedControl *m_solarLunarControl = nullptr;
    QWidget *m_flipRow = nullptr;
    QBoxLayout *m_flipLayout = nullptr;
    QLabel *m_flipTitle = nullptr;
    QWidget *m_flipBox = nullptr;
    AppSegmentedControl *m_flipSelector = nullptr;
    double m_flipOption = 0;
    QWidget *m_antiBurnRow = nullptr;
    QBoxLayout *m_antiBurnLayout = nullptr;
    QWidget *m_antiBurnTitle = nullptr;
    QLabel *m_antiBurnText = nullptr;
    QPushButton *m_freqButton = nullptr;
    QBoxLayout *m_freqLayout = nullptr;
    QLabel *m_freqText = nullptr;
    QLabel *m_freqValue = nullptr;
    QMenu *m_freqMenu = nullptr;
    QLineEdit *m_slogan = nullptr;
    QAbstractButton *m_options = nullptr;
    QLabel *m_languageName = nullptr;
    bool m_flipStacked = false;
    bool m_antiBurnStacked = false;
};

// Runs the dialog's Save for its content: stores the working copy of a
// BasicSettingsWidget and restarts; any other content stores nothing.
QFuture<void> saveBasicSettingsContent(QWidget *content);

#pragma once
// The hourly voice chime's options: the voice's gender and language and the
// hours of the day at which the chime sounds, each hour with a button that
// previews the spoken hour. The picker edits a working copy of the caller's
// hour map; OK hands it over, the picker stores nothing.
//
// The hour map keeps "0".."23" (no leading zero) → on; a missing key is off,
// and a key outside "0".."23" is left as it is and not shown.
#include "settings/settings_manager.h"
#include "settings/settings_types.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

// One hour: its play button, "07:00", on or off. Read by assistive technology
// as a checkable button named by its label.
class _HourOptionChip : public QAbstractButton {
    Q_OBJECT
public:
    _HourOptionChip(const QString &hour, bool selected, bool dark, std::function<void()> onToggle,
                    std::function<void()> onPreview, QWidget *parent = nullptr);

    const QString &hour() const { return m_hour; }
    QString label() const;
    void setSelected(bool selected);
    bool selected() const { return isChecked(); }
    // The play button, in the chip's coordinates.
    QRectF playButtonRect() const;

    QSize sizeHint() const override { return {64, 29}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void nextCheckState() override {}  // the picker decides

private:
    QString m_hour;
    bool m_dark;
    bool m_pressOnPlay = false;
    std::function<void()> m_onToggle;
    std::function<void()> m_onPreview;
};

class HourPickerWidget : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const HourChimeMap &hours, VoiceGender gender, VoiceLanguage language)>;

    // hours is changed in place as chips are tapped.
    HourPickerWidget(std::shared_ptr<HourChimeMap> hours, VoiceGender gender, VoiceLanguage language,
                     OnChanged onChanged = {}, QWidget *parent = nullptr);
    ~HourPickerWidget() override;

    const HourChimeMap &hours() const { return *m_hours; }
    VoiceGender voiceGender() const { return _voiceGender; }
    VoiceLanguage voiceLanguage() const { return _voiceLanguage; }
    _HourOptionChip *chip(int hour) const { return m_chips.value(hour); }
    QAbstractButton *genderButton(VoiceGender gender) const { return m_genderButtons.value(int(gender)); }
    QAbstractButton *languageButton(VoiceLanguage language) const { return m_languageButtons.value(int(language)); }

    // The asset of an hour's spoken preview in the current voice.
    QString previewPath(const QString &hour) const;
    void _playPreview(const QString &hour);

private:
    void toggle(_HourOptionChip *chip);
    void refresh();
    void _notifyChanged();

    std::shared_ptr<HourChimeMap> m_hours;
    VoiceGender _voiceGender;
    VoiceLanguage _voiceLanguage;
    OnChanged m_onChanged;
    QList<_HourOptionChip *> m_chips;
    QList<QAbstractButton *> m_genderButtons;
    QList<QAbstractButton *> m_languageButtons;
};

// Opens the options in the common dialog ("Hourly voice chime - Options",
// 440 × 520, OK and Cancel). Returns at once. OK hands over the edited copy of
// hours with the chosen voice; Cancel and the close button hand over nothing.
// The preview stops whenever the dialog closes.
void showSelectHourDialog(QWidget *context, const HourChimeMap &hours,
                          std::function<void(const HourChimeMap &, VoiceGender, VoiceLanguage)> picked,
                          VoiceGender gender, VoiceLanguage language);

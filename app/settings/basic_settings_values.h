#pragma once
// The working copy of the basic settings dialog (nineteen values of the
// settings store) and its save, free of widgets. The dialog edits the copy;
// only Save stores it: every value in a fixed order, each write awaited,
// then the main window restarts.
#include "settings/settings_manager.h"
#include "settings/settings_types.h"

#include <QFuture>
#include <QList>
#include <QString>

struct BasicSettingsValues {
    bool enable24Hour = true;
    bool showSeconds = true;
    bool showDate = true;
    int solarLunarIndex = 0;  // 0 solar, 1 lunar
    bool showCurrentTime = true;
    bool paddingZero = false;
    bool antiScreenBurn = false;
    int antiScreenBurnInterval = 1;  // minutes
    bool enableWakelock = true;
    bool showBattery = false;
    bool singleDigitFlip = false;
    bool voiceReport = true;
    HourChimeMap hourChime;
    VoiceGender voiceGender = VoiceGender::female;
    VoiceLanguage voiceLanguage = VoiceLanguage::mandarin;
    bool enableSlogan = false;
    QString slogan;
    int languageIndex = 1;
    bool enableFireworks = true;

    // The values the store holds now (voice indices checked on read).
    static BasicSettingsValues fromStore();
};

// The slogan that switching the slogan on puts into an empty field.
inline const QString kDefaultSlogan = QStringLiteral("Stay hungry, stay foolish");

// Stores the values: the nineteen setters in their fixed order, each write
// awaited before the next, then the main window's restart (not awaited). A
// failed write before the last ends the save there with that failure (no
// restart); a failed last write (solar/lunar) is logged and the restart
// still follows.
QFuture<void> saveBasicSettings(const BasicSettingsValues &values);

// The width rules of the dialog's two rows that change form with the width.
namespace BasicSettingsLayout {
// The width of each flip-effect option: the wider option text + 24, at least
// 76, but no more than (W - 4) / 2 capped to 24..132.
double flipOptionWidth(double rowWidth, double widestOptionText);
// Whether the flip-effect title goes above its selector.
bool flipEffectStacked(double rowWidth, double titleWidth, double optionWidth);
// The frequency button's full width: "Freq" + the label + 48.
double frequencyButtonWidth(double freqTextWidth, double labelWidth);
// Whether the anti-screen-burn title and the frequency selector share a row.
bool antiBurnOneRow(bool antiScreenBurn, double titleWidth, double buttonWidth, double rowWidth);
}  // namespace BasicSettingsLayout

#include "settings/basic_settings_values.h"

#include "process/logger.h"
#include "settings/skin_save_model.h"
#include "settings/stored_sound_values.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QPromise>
#include <algorithm>
#include <memory>

BasicSettingsValues BasicSettingsValues::fromStore()
{
    using SM = SettingsManager;
    BasicSettingsValues v;
    v.enable24Hour = SM::_enable24Hour;
    v.showSeconds = SM::_showSeconds;
    v.showDate = SM::_showDate;
    v.solarLunarIndex = SM::_solarLunarIndex;
    v.showCurrentTime = SM::_showCurrentTime;
    v.paddingZero = SM::_paddingZero;
    v.antiScreenBurn = SM::_antiScreenBurn;
    v.antiScreenBurnInterval = SM::_antiScreenBurnInterval;
    v.enableWakelock = SM::_enableWakelock;
    v.showBattery = SM::_showBattery;
    v.singleDigitFlip = SM::_singleDigitFlip;
    v.voiceReport = SM::_voiceReport;
    v.hourChime = SM::_hourlyChimeList;
    v.voiceGender = StoredSound::voiceGender();
    v.voiceLanguage = StoredSound::voiceLanguage();
    v.enableSlogan = SM::_enableSlogan;
    v.slogan = SM::_slogan;
    v.languageIndex = SM::_languageIndex;
    v.enableFireworks = SM::_enableFireworks;
    return v;
}

QFuture<void> saveBasicSettings(const BasicSettingsValues &values)
{
    using SM = SettingsManager;
    const BasicSettingsValues v = values;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> written = runInOrder({
        [v] { return SM::setHourChime(v.hourChime); },
        [v] { return SM::setVoiceGenderIndex(int(v.voiceGender)); },
        [v] { return SM::setVoiceLanguageIndex(int(v.voiceLanguage)); },
        [v] { return SM::setEnable24Hour(v.enable24Hour); },
        [v] { return SM::setShowDate(v.showDate); },
        [v] { return SM::setShowCurrentTime(v.showCurrentTime); },
        [v] { return SM::setShowSeconds(v.showSeconds); },
        [v] { return SM::setPaddingZero(v.paddingZero); },
        [v] { return SM::setSingleDigitFlip(v.singleDigitFlip); },
        [v] { return SM::setAntiScreenBurn(v.antiScreenBurn); },
        [v] { return SM::setAntiScreenBurnInterval(v.antiScreenBurnInterval); },
        [v] { return SM::setEnableWakelock(v.enableWakelock); },
        [v] { return SM::setShowBattery(v.showBattery); },
        [v] { return SM::setEnableFireworks(v.enableFireworks); },
        [v] { return SM::setVoiceReport(v.voiceReport); },
        [v] { return SM::setSlogan(v.slogan); },
        [v] { return SM::setEnableSlogan(v.enableSlogan); },
        [v] { return SM::setLanguageIndex(v.languageIndex); },
    });
    QObject *loop = QCoreApplication::instance();
    written.then(loop, [promise, v](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        // The last write's failure does not stop the restart, but is logged.
        SM::setSolarLunarIndex(v.solarLunarIndex).then(QCoreApplication::instance(), [promise](QFuture<void> last) {
            try {
                last.waitForFinished();
            } catch (const SettingsWriteError &e) {
                logInfo(QStringLiteral("Basic settings: the solar/lunar choice was not stored (%1); restarting anyway")
                            .arg(e.message()));
            } catch (...) {
                logInfo(QStringLiteral("Basic settings: the solar/lunar choice was not stored; restarting anyway"));
            }
            Utils::restartSettings();
            promise->finish();
        });
    });
    return promise->future();
}

namespace BasicSettingsLayout {

double flipOptionWidth(double rowWidth, double widestOptionText)
{
    const double wanted = std::max(76.0, widestOptionText + 24);
    const double cap = std::max(24.0, std::min(132.0, (rowWidth - 4) / 2));
    return std::min(wanted, cap);
}

bool flipEffectStacked(double rowWidth, double titleWidth, double optionWidth)
{
    return titleWidth + 12 + optionWidth * 2 + 4 > rowWidth;
}

double frequencyButtonWidth(double freqTextWidth, double labelWidth) { return freqTextWidth + labelWidth + 48; }

bool antiBurnOneRow(bool antiScreenBurn, double titleWidth, double buttonWidth, double rowWidth)
{
    return !antiScreenBurn || titleWidth + 32 + buttonWidth + 8 <= rowWidth;
}

}  // namespace BasicSettingsLayout

// The clock page's side of the focus controls: the bar's visibility, the
// status pill's texts and progress, the white-noise chip and its quick
// settings, and where the clock goes while a session runs.
#include "flip_clock/flip_clock_page_state.h"

#include "flip_clock/flip_clock_page.h"
#include "focus/focus_white_noise_dialog.h"
#include "focus/focus_session_rules.h"
#include "focus/focus_texts.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "settings/settings_manager.h"
#include "utils/future_steps.h"
#include "utils/player_manager.h"
#include "utils/toast.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <algorithm>
#include <cmath>

using namespace std::chrono;

void _FlipClockPageState::_toggleFocusControls()
{
    if (!SettingsManager::_focusActive)
        return;
    _showFocusControls = !_showFocusControls;
    markNeedsBuild();
}

milliseconds _FlipClockPageState::_currentFocusPhaseDuration() const
{
    std::optional<milliseconds> stored;
    if (SettingsManager::_countdownDuration)
        stored = duration_cast<milliseconds>(*SettingsManager::_countdownDuration);
    return currentFocusPhaseDuration(stored, SettingsManager::_focusPhase, SettingsManager::_focusDurationSeconds,
                                     SettingsManager::_focusBreakDurationSeconds);
}

double _FlipClockPageState::_focusPhaseProgress(const QDateTime &t) const
{
    return focusPhaseProgress(SettingsManager::_countdownTargetTime, _currentFocusPhaseDuration(), t);
}

QString _FlipClockPageState::_focusStatusLabel() const
{
    const S &texts = S::current();
    if (_countdownPaused)
        return texts.paused();
    if (SettingsManager::_focusTimerMode == FocusTimerMode::free)
        return texts.focusFreeRunning();
    if (SettingsManager::_focusPhase == QLatin1String("break"))
        return texts.focusBreakRunning();
    return texts.focusRunning();
}

QString _FlipClockPageState::_whiteNoiseName(int type) { return focusWhiteNoiseName(type); }

QString _FlipClockPageState::_focusWhiteNoiseChipLabel()
{
    if (!SettingsManager::_focusWhiteNoiseEnabled)
        return S::current().whiteNoiseOff();
    const double v = SettingsManager::_focusWhiteNoiseVolume;
    const double volume = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    return _whiteNoiseName(SettingsManager::_focusWhiteNoiseKey) + QLatin1Char(' ') +
           QString::number(std::lround(volume * 100)) + QLatin1Char('%');
}

QFuture<void> _FlipClockPageState::_setFocusWhiteNoise(std::optional<bool> enabled, std::optional<int> type,
                                                       std::optional<double> volume)
{
    FocusSettingsValues values = SettingsManager::currentFocusSettings();
    values.whiteNoiseEnabled = enabled.value_or(SettingsManager::_focusWhiteNoiseEnabled);
    values.whiteNoiseKey = type.value_or(SettingsManager::_focusWhiteNoiseKey);
    values.whiteNoiseVolume = volume.value_or(SettingsManager::_focusWhiteNoiseVolume);
    if (values.whiteNoiseEnabled)
        values.whiteNoiseKey = std::clamp(values.whiteNoiseKey, 1, 12);
    QPointer<_FlipClockPageState> self(this);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The store sets its memory first: sound and chip follow the new values
    // even when the file keeps the old ones.
    FutureSteps::whenFinished(
        SettingsManager::setFocusSettings(values), QCoreApplication::instance(),
        [self, promise](std::optional<QString> error) {
            if (error) {
                logInfo(QStringLiteral("[Focus] the focus white noise was not saved: ") + *error);
                if (self && self->mounted())
                    AppToast::show(self->m_page->window(), S::current().saveFailed(*error));
            }
            if (SettingsManager::_focusWhiteNoiseEnabled && SettingsManager::_focusWhiteNoiseKey > 0)
                PlayerManager::autoPlayWhiteNoise();
            else
                PlayerManager::stopWhiteNoise();
            if (self && self->mounted())
                self->markNeedsBuild();
            promise->finish();
        });
    return promise->future();
}

QFuture<void> _FlipClockPageState::_openFocusWhiteNoiseQuickSettings()
{
    if (!mounted())
        return FutureSteps::done();
    FocusWhiteNoiseDialog::Values initial;
    initial.enabled = SettingsManager::_focusWhiteNoiseEnabled;
    initial.type = std::max(1, SettingsManager::_focusWhiteNoiseKey);
    initial.volume = SettingsManager::_focusWhiteNoiseVolume;
    QPointer<_FlipClockPageState> self(this);
    FocusWhiteNoiseDialog::Options options;
    options.width = 560;
    options.heightOn = 420;
    options.heightOff = 180;
    // Every change is applied and stored as it is made; a drag only changes
    // the loudness until it ends.
    options.changed = [self](const FocusWhiteNoiseDialog::Values &v, FocusWhiteNoiseDialog::Change change) {
        if (change == FocusWhiteNoiseDialog::Change::volumeLive) {
            PlayerManager::setWhiteNoiseVolume(v.volume);
            if (self && self->mounted())
                self->markNeedsBuild();
            return;
        }
        if (self)
            self->_setFocusWhiteNoise(v.enabled, v.type, v.volume);
    };
    auto *dialog = new FocusWhiteNoiseDialog(m_page, initial, options);
    dialog->setObjectName(QStringLiteral("focus-white-noise-quick-settings"));
    return dialog->show();
}

#include "audio/audio_control_panel_state.h"

#include "generated/intl/s.h"
#include "settings/settings_manager.h"
#include "settings/skin_save_model.h"
#include "settings/stored_sound_values.h"
#include "utils/player_manager.h"

#include <cmath>

namespace {
bool moved(double a, double b) { return std::abs(a - b) > 0.01; }
}  // namespace

QList<WhiteNoiseItem> _AudioControlPanelState::whiteNoiseItems()
{
    using T = WhiteNoiseType;
    return {
        {T::ocean, QStringLiteral("whiteNoiseOcean"), 0xe176},          // waves
        {T::rain, QStringLiteral("whiteNoiseRain"), 0xe2bd},            // cloud
        {T::campfire, QStringLiteral("whiteNoiseCampfire"), 0xef55},    // flame
        {T::stream, QStringLiteral("whiteNoiseStream"), 0xf084},        // water ripples
        {T::forest, QStringLiteral("whiteNoiseForest"), 0xea63},        // tree
        {T::cafe, QStringLiteral("whiteNoiseCafe"), 0xe541},            // coffee cup
        {T::whitenoise, QStringLiteral("whiteNoiseWhiteNoise"), 0xe01d}, // equaliser bars
        {T::birds, QStringLiteral("whiteNoiseBirds"), 0xe00b},          // bird
        {T::thunder, QStringLiteral("whiteNoiseThunder"), 0xebdb},      // thunderstorm
        {T::night, QStringLiteral("whiteNoiseNight"), 0xef44},          // crescent moon
        {T::nature, QStringLiteral("whiteNoiseNature"), 0xea35},        // leaf
        {T::raindrops, QStringLiteral("whiteNoiseRaindrops"), 0xe798},  // water drop
    };
}

_AudioControlPanelState::_AudioControlPanelState()
    : _bimSoundEnabled(SettingsManager::_bimSound),
      _bimSoundIndex(StoredSound::bimSoundIndex()),
      _bimVolume(StoredSound::bimVolume()),
      _storedWhiteNoise(WhiteNoiseType(StoredSound::whiteNoiseType())),
      _whiteNoiseEnabled(_storedWhiteNoise != WhiteNoiseType::none),
      _whiteNoiseVolume(StoredSound::whiteNoiseVolume()),
      _whiteNoiseItems(whiteNoiseItems())
{
}

void _AudioControlPanelState::start()
{
    if (m_started)
        return;
    m_started = true;
    _initialBimSoundEnabled = _bimSoundEnabled;
    _initialBimSoundIndex = _bimSoundIndex;
    _initialBimVolume = _bimVolume;
    _initialWhiteNoiseEnabled = _whiteNoiseEnabled;
    _initialSelectedWhiteNoise = _storedWhiteNoise;
    _initialWhiteNoiseVolume = _whiteNoiseVolume;
    _selectedWhiteNoise = _storedWhiteNoise;
}

void _AudioControlPanelState::_onBimSoundToggle(bool value) { _bimSoundEnabled = value; }

void _AudioControlPanelState::_onBimSoundPicked(int index) { _bimSoundIndex = StoredSound::bimSoundIndex(index); }

void _AudioControlPanelState::_onBimVolumeChanged(double value)
{
    _bimVolume = StoredSound::volume(value, _bimVolume);
    PlayerManager::setBimVolume(_bimVolume);
}

void _AudioControlPanelState::previewSelected()
{
    if (!_selectedWhiteNoise || *_selectedWhiteNoise == WhiteNoiseType::none)
        return;
    if (const std::optional<QString> path = PlayerManager::getWhiteNoiseAudioPath(int(*_selectedWhiteNoise)))
        PlayerManager::playPreview(*path, true, _whiteNoiseVolume);
}

void _AudioControlPanelState::_onWhiteNoiseEnableChanged(bool value)
{
    _whiteNoiseEnabled = value;
    if (value && (!_selectedWhiteNoise || *_selectedWhiteNoise == WhiteNoiseType::none))
        _selectedWhiteNoise = _whiteNoiseItems.first().type;
    if (value)
        previewSelected();
    else
        PlayerManager::stopPreview();
}

void _AudioControlPanelState::_onWhiteNoiseChanged(WhiteNoiseType type)
{
    _selectedWhiteNoise = type;
    if (!_whiteNoiseEnabled)
        _whiteNoiseEnabled = true;
    PlayerManager::stopPreview();
    previewSelected();
}

void _AudioControlPanelState::_onWhiteNoiseVolumeChanged(double value)
{
    _whiteNoiseVolume = StoredSound::volume(value, _whiteNoiseVolume);
    PlayerManager::setPreviewVolume(_whiteNoiseVolume);
}

bool _AudioControlPanelState::_hasAnyChanges() const
{
    return _bimSoundEnabled != initialBimSoundEnabled() || _bimSoundIndex != initialBimSoundIndex() ||
           moved(_bimVolume, initialBimVolume()) || _whiteNoiseEnabled != initialWhiteNoiseEnabled() ||
           _selectedWhiteNoise != initialSelectedWhiteNoise() || moved(_whiteNoiseVolume, initialWhiteNoiseVolume());
}

bool _AudioControlPanelState::_hasEffectiveChanges() const
{
    const bool selection = _whiteNoiseEnabled ? _selectedWhiteNoise != initialSelectedWhiteNoise()
                                              : initialSelectedWhiteNoise() != WhiteNoiseType::none;
    return _bimSoundEnabled != initialBimSoundEnabled() || _bimSoundIndex != initialBimSoundIndex() ||
           moved(_bimVolume, initialBimVolume()) || _whiteNoiseEnabled != initialWhiteNoiseEnabled() || selection ||
           moved(_whiteNoiseVolume, initialWhiteNoiseVolume());
}

int _AudioControlPanelState::_typeToStore() const
{
    return _whiteNoiseEnabled && _selectedWhiteNoise ? int(*_selectedWhiteNoise) : 0;
}

bool _AudioControlPanelState::_shouldRestartDesktopSettings() { return SettingsManager::_runMode == RunMode::settings; }

QFuture<void> _AudioControlPanelState::_onSavePressed(std::function<void(_AudioControlPanelCloseAction)> close)
{
    if (!_hasEffectiveChanges()) {
        if (close)
            close(_AudioControlPanelCloseAction::none);
        return QtFuture::makeReadyFuture();
    }
    using SM = SettingsManager;
    const bool bimSound = _bimSoundEnabled;
    const int bimIndex = _bimSoundIndex;
    const double bimVolume = _bimVolume;
    const int type = _typeToStore();
    const double noiseVolume = _whiteNoiseVolume;
    return runInOrder({
        [bimSound] { return SM::setBimSound(bimSound); },
        [bimIndex] { return SM::setBimSoundIndex(bimIndex); },
        [bimVolume] { return SM::setBimVolume(bimVolume); },
        [type] { return SM::setWhiteNoiseType(type); },
        [noiseVolume] { return SM::setWhiteNoiseVolume(noiseVolume); },
        [type, close] {
            PlayerManager::stopPreview();
            if (SM::_focusActive)
                PlayerManager::autoPlayWhiteNoise();
            else
                PlayerManager::playWhiteNoiseByType(type);
            if (close)
                close(_shouldRestartDesktopSettings() ? _AudioControlPanelCloseAction::restartDesktopSettings
                                                      : _AudioControlPanelCloseAction::none);
            return QtFuture::makeReadyFuture();
        },
    });
}

bool _AudioControlPanelState::_handleWhiteNoiseItemKey(int, const QKeyEvent *) { return false; }

QString _AudioControlPanelState::_getLocalizedWhiteNoiseName(const QString &key)
{
    using Text = QString (S::*)() const;
    static const QList<std::pair<QString, Text>> names = {
        {QStringLiteral("whiteNoiseNone"), &S::whiteNoiseNone},
        {QStringLiteral("whiteNoiseOcean"), &S::whiteNoiseOcean},
        {QStringLiteral("whiteNoiseRain"), &S::whiteNoiseRain},
        {QStringLiteral("whiteNoiseCampfire"), &S::whiteNoiseCampfire},
        {QStringLiteral("whiteNoiseStream"), &S::whiteNoiseStream},
        {QStringLiteral("whiteNoiseForest"), &S::whiteNoiseForest},
        {QStringLiteral("whiteNoiseCafe"), &S::whiteNoiseCafe},
        {QStringLiteral("whiteNoiseWhiteNoise"), &S::whiteNoiseWhiteNoise},
        {QStringLiteral("whiteNoiseBirds"), &S::whiteNoiseBirds},
        {QStringLiteral("whiteNoiseThunder"), &S::whiteNoiseThunder},
        {QStringLiteral("whiteNoiseNight"), &S::whiteNoiseNight},
        {QStringLiteral("whiteNoiseNature"), &S::whiteNoiseNature},
        {QStringLiteral("whiteNoiseRaindrops"), &S::whiteNoiseRaindrops},
    };
    for (const auto &[name, text] : names)
        if (name == key)
            return (S::current().*text)();
    return key;
}

#include "settings/stored_sound_values.h"

#include "settings/settings_manager.h"

#include <algorithm>
#include <cmath>

namespace StoredSound {

int bimSoundIndex(int stored)
{
    return stored >= 0 && stored < int(SettingsManager::_bimSoundList.size()) ? stored : defaultBimSoundIndex;
}

int whiteNoiseType(int stored)
{
    return stored >= int(WhiteNoiseType::none) && stored <= int(WhiteNoiseType::raindrops) ? stored : 0;
}

double volume(double stored, double fallback)
{
    if (!std::isfinite(stored))
        return fallback;
    return std::clamp(stored, 0.0, 1.0);
}

VoiceGender voiceGender(int stored)
{
    return stored == int(VoiceGender::male) ? VoiceGender::male : VoiceGender::female;
}

VoiceLanguage voiceLanguage(int stored)
{
    return stored >= 0 && stored <= int(VoiceLanguage::english) ? VoiceLanguage(stored) : VoiceLanguage::mandarin;
}

int bimSoundIndex() { return bimSoundIndex(SettingsManager::_bimSoundIndex); }
int whiteNoiseType() { return whiteNoiseType(SettingsManager::_whiteNoiseType); }
double bimVolume() { return volume(SettingsManager::_bimVolume, defaultBimVolume); }
double whiteNoiseVolume() { return volume(SettingsManager::_whiteNoiseVolume, defaultWhiteNoiseVolume); }
VoiceGender voiceGender() { return voiceGender(SettingsManager::_voiceGenderIndex); }
VoiceLanguage voiceLanguage() { return voiceLanguage(SettingsManager::_voiceLanguageIndex); }

}  // namespace StoredSound

#pragma once
// The sound settings as the settings screens read them: a hand-edited file
// can hold any number, and the screens index tables with these values, so
// each is checked here. A tick index outside the twelve sounds reads as the
// default (2), a white-noise type outside 0..12 as none, a voice gender or
// language outside its enumeration as its first member; a volume that is
// not a finite number reads as its default and one outside 0..1 is clamped.
#include "settings/settings_types.h"

namespace StoredSound {

inline constexpr int defaultBimSoundIndex = 2;
inline constexpr double defaultBimVolume = 0.8;
inline constexpr double defaultWhiteNoiseVolume = 0.5;

int bimSoundIndex(int stored);
int whiteNoiseType(int stored);
double volume(double stored, double fallback);
VoiceGender voiceGender(int stored);
VoiceLanguage voiceLanguage(int stored);

// The same, read from SettingsManager's fields.
int bimSoundIndex();
int whiteNoiseType();
double bimVolume();
double whiteNoiseVolume();
VoiceGender voiceGender();
VoiceLanguage voiceLanguage();

}  // namespace StoredSound

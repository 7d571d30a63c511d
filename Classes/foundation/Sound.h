// The one way the game plays sound effects and its background music, under the player's options.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"

/// Effects by name with the audio engine's ids, and one looping music track. The switches and the
/// volume are read from GameOptions at every call. Game thread only.
class Sound : public engine::Object {
 public:
  /// What playSE answers when nothing was played (effects off or no volume).
  static constexpr unsigned int kNotPlayed = 0xFFFFFFFF;

  /// The instance, created on first use and kept for the whole run.
  static Sound* getInstance();

  /// Plays an effect once and answers its id; kNotPlayed, touching nothing, while effects are off or
  /// the volume is 0. Effects started more than 5 s after the previous one first stop the ones
  /// remembered, and at most the last five are remembered (an older one is stopped).
  unsigned int playSE(const std::string& name);
  /// Stops one effect; only while effects are on and the volume is above 0.
  void stopSE(unsigned int id);
  /// Stops every effect and forgets the remembered ones; only while effects are on and the volume is above 0.
  void stopAllSE();
  /// Pause or resume one effect, whatever the switches.
  void pauseSE(unsigned int id);
  void resumeSE(unsigned int id);

  /// Replaces the music with a looping track; nothing while music is off or the volume is 0.
  void playBGM(const std::string& name);
  /// Stops the music; only while music is on and the volume is above 0, so a caller switching the
  /// music off stops it first.
  void stopBGM();
  /// Whether the audio engine reports music playing.
  bool isBGMPlaying();
  /// Sets the music volume from the options' volume.
  void updateBGMVolume();

  /// The file of a sound: "android/sound/<id>.ogg" for an id, a name holding a "." as it stands.
  static std::string soundPath(const std::string& name);
  /// The effects remembered for the automatic stop, oldest first.
  const std::vector<unsigned int>& rememberedEffects() const { return mSEIds; }

 private:
  Sound() = default;

  std::vector<unsigned int> mSEIds;
  // Monotonic seconds at which the last effect started; 0 (long past) at creation.
  double mLastSETime = 0;
};

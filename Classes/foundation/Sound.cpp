// Sound: file naming, volume scaling and the automatic stop that keeps short effects from piling up.
#include "Sound.h"

#include "Constant.h"
#include "GameOptions.h"
#include "MyOSService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"

namespace {

// The engine gets the options' volume scaled by these.
constexpr float kEffectsVolumeFactor = 1.5f;
constexpr float kMusicVolumeFactor = 1.2f;

// The volume and the switch must both allow sound. The stop functions use the same test as the
// play functions.
bool effectsOn(const GameOptions* options) {
  return options->volume > 0 && options->soundEnabled;
}
bool musicOn(const GameOptions* options) {
  return options->volume > 0 && options->bgmEnabled;
}

}  // namespace

Sound* Sound::getInstance() {
  static Sound* instance = new Sound();
  return instance;
}

std::string Sound::soundPath(const std::string& name) {
  // A dot anywhere marks a finished path: "win" becomes "android/sound/win.ogg", while "win.wav"
  // stays as it is.
  if (name.find('.') != std::string::npos) return name;
  return "android/sound/" + name + ".ogg";
}

unsigned int Sound::playSE(const std::string& name) {
  const GameOptions* options = GameOptions::getInstance();
  if (!effectsOn(options)) return kNotPlayed;
  MyOSService::setCategoryAmbient();
  // Set before the start, so the new effect already plays at the current volume. An option of 0.5
  // gives 0.75; no upper limit is applied here.
  engine::Audio::setEffectsVolume(options->volume * kEffectsVolumeFactor);
  const unsigned int id = engine::Audio::playEffect(soundPath(name), false, 1.0f, 0.0f, 1.0f);
  // A save count of zero or less switches the automatic stop off, and no id is remembered.
  if (Constant::SE_AUTO_STOP_SAVE_COUNT <= 0) return id;

  // NOTE: measured on the monotonic clock, so setting the device clock never stops or keeps effects.
  const double now = engine::Clock::monotonic();
  // The gap counts from the previous start, not from an effect's age: with 5 s allowed, starts at
  // 0, 4 and 8 s do not trigger this.
  if (now - mLastSETime > Constant::SE_AUTO_STOP_SEC) {
    const std::vector<unsigned int> remembered = std::move(mSEIds);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new ids go
    // in.
    mSEIds.clear();
    for (unsigned int old : remembered) stopSE(old);
  }
  mLastSETime = now;
  mSEIds.push_back(id);
  // One id is added per call, so dropping a single one is enough to get back to the limit.
  if (mSEIds.size() > static_cast<size_t>(Constant::SE_AUTO_STOP_SAVE_COUNT)) {
    const unsigned int oldest = mSEIds.front();
    mSEIds.erase(mSEIds.begin());
    stopSE(oldest);
  }
  return id;
}

void Sound::stopSE(unsigned int id) {
  if (!effectsOn(GameOptions::getInstance())) return;
  engine::Audio::stopEffect(id);
}

void Sound::stopAllSE() {
  if (!effectsOn(GameOptions::getInstance())) return;
  engine::Audio::stopAllEffects();
  // Forgotten here so that a later playSE does not stop these ids a second time.
  mSEIds.clear();
}

void Sound::pauseSE(unsigned int id) {
  engine::Audio::pauseEffect(id);
}

void Sound::resumeSE(unsigned int id) {
  engine::Audio::resumeEffect(id);
}

void Sound::playBGM(const std::string& name) {
  const GameOptions* options = GameOptions::getInstance();
  if (!musicOn(options)) return;
  MyOSService::setCategoryAmbient();
  const std::string path = soundPath(name);
  engine::Audio::stopMusic(false);
  // Set between the stop and the start, so the new track begins at the current volume.
  engine::Audio::setMusicVolume(options->volume * kMusicVolumeFactor);
  engine::Audio::playMusic(path, true);
}

void Sound::stopBGM() {
  if (!musicOn(GameOptions::getInstance())) return;
  engine::Audio::stopMusic(false);
}

bool Sound::isBGMPlaying() {
  return engine::Audio::isMusicPlaying();
}

void Sound::updateBGMVolume() {
  engine::Audio::setMusicVolume(GameOptions::getInstance()->volume * kMusicVolumeFactor);
}

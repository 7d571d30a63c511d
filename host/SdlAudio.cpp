// SdlAudio: one float stereo device whose callback runs the mixer.
#include "host/SdlAudio.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Audio.h"

namespace host {

// Plays the engine's sound by letting SDL's audio thread pull samples from an AudioMixer. open()
// creates the mixer once the device has told its real rate, installs it as the engine's sink and
// only then starts playback; the destructor removes the sink before closing the device. Two atomic
// counters let other threads see that callbacks run and carry sound.
std::unique_ptr<SdlAudio> SdlAudio::open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = std::string("SDL audio does not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = audio.get();
  SDL_AudioSpec got{};
  // The rate may differ (the mixer resamples); format and channels stay as asked.
  audio->mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->mDevice == 0) {
    *why = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  audio->mDriver = driver ? driver : "";
  audio->mMixer = std::make_unique<AudioMixer>(got.freq);
  engine::Audio::setSink(audio->mMixer.get());
  // SDL opens a device paused, so no callback can reach mMixer before it exists.
  SDL_PauseAudioDevice(audio->mDevice, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  engine::Audio::setSink(nullptr);
  // Closing stops the callbacks while mMixer, destroyed after this body, is still there.
  if (mDevice != 0) SDL_CloseAudioDevice(mDevice);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const size_t samples = size_t(bytes) / sizeof(float);
  // The mixer counts stereo frames: 8192 bytes are 2048 floats, or 1024 frames.
  audio->mMixer->mix(out, samples / 2);
  audio->mCallbacks.fetch_add(1);
  for (size_t i = 0; i < samples; ++i) {
    if (out[i] != 0) {
      audio->mSounding.fetch_add(1);
      return;
    }
  }
}

}  // namespace host

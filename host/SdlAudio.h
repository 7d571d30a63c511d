// Sound through SDL's audio: an output device fed by the host's mixer, installed as the audio engine's
// sink while it lives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "host/AudioMixer.h"

namespace host {

class SdlAudio {
 public:
  /// Opens SDL's default output (the driver SDL_AUDIODRIVER names, or SDL's choice), starts it and
  /// installs the mixer as the audio engine's sink. Null when no device opens, with the reason in `why`.
  static std::unique_ptr<SdlAudio> open(std::string* why);
  /// Removes the sink, closes the device and SDL's audio.
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  AudioMixer& mixer() { return *mMixer; }
  /// The driver SDL uses ("pulseaudio", "alsa", "disk", "dummy"...).
  const std::string& driver() const { return mDriver; }
  int rate() const { return mMixer->rate(); }
  /// Device callbacks so far, and how many of them carried a sample that was not silence.
  uint64_t callbacks() const { return mCallbacks.load(); }
  uint64_t soundingCallbacks() const { return mSounding.load(); }

 private:
  SdlAudio() = default;
  static void callback(void* self, uint8_t* stream, int bytes);

  uint32_t mDevice = 0;
  std::string mDriver;
  std::unique_ptr<AudioMixer> mMixer;
  std::atomic<uint64_t> mCallbacks{0};
  std::atomic<uint64_t> mSounding{0};
};

}  // namespace host

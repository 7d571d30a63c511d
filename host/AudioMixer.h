// The host's sound output, without a device: decodes the WAV bytes of the game's sounds and mixes the
// effects and the music track the audio engine asks for into stereo float samples.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace host {

/// Sound decoded to floats in [-1, 1], interleaved by channel.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

/// Decodes a PCM WAV file (8, 16, 24 or 32-bit integers, or 32-bit floats; one or two channels);
/// nothing for any other bytes.
std::optional<Pcm> decodeWav(const std::string& bytes);

/// Mixes what the audio engine plays: installed as its sink on the game thread, mixed from the output
/// device's thread. Thread-safe. Files are read through engine::Files by full path and kept decoded;
/// a file that does not decode is logged once and plays as silence.
class AudioMixer : public engine::AudioSink {
 public:
  /// Output at `rate` frames per second, two channels.
  explicit AudioMixer(int rate);

  /// Writes `frames` stereo frames (interleaved left, right) of everything playing, clipped to [-1, 1],
  /// and moves every voice on; finished effects are dropped.
  void mix(float* out, size_t frames);
  /// Effects sounding or paused, not counting the music.
  size_t voices() const;
  bool musicSounding() const;
  int rate() const { return mRate; }

  void effectStarted(const engine::EffectState& effect) override;
  void effectStopped(unsigned id) override;
  void effectPaused(unsigned id, bool paused) override;
  void effectsVolumeChanged(float volume) override;
  void musicStarted(const engine::MusicState& music) override;
  void musicStopped() override;
  void musicPaused(bool paused) override;
  void musicVolumeChanged(float volume) override;

 private:
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    double position = 0;  // in source frames
    double step = 1;      // source frames per output frame
    bool loop = false;
    bool paused = false;
    float left = 1, right = 1;  // gain and pan
  };

  std::shared_ptr<const Pcm> load(const std::string& fullPath);
  Voice voiceFor(const std::string& fullPath, bool loop, float pitch, float pan, float gain);
  // Adds one voice into out; false once a voice that does not loop has played out.
  bool addVoice(Voice& voice, float volume, float* out, size_t frames) const;

  const int mRate;
  mutable std::mutex mMutex;
  std::map<std::string, std::shared_ptr<const Pcm>> mFiles;  // by full path; null: does not decode
  std::map<unsigned, Voice> mEffects;
  std::optional<Voice> mMusic;
  float mEffectsVolume = 1;
  float mMusicVolume = 1;
};

}  // namespace host

// AudioMixer: WAV decoding, voices by effect id plus one music voice, linear resampling and panning.
#include "host/AudioMixer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace host {
namespace {

// Turns WAV bytes into float samples and sums the playing voices into a stereo buffer. Starting a
// sound takes its samples from the cache and makes a voice with its own position and step; mix
// then advances the voices that are not paused and drops those that have played out. The voices,
// volumes and cache are shared between threads under mMutex, which load, voiceFor and addVoice
// expect their caller to hold.
constexpr const char* kTag = "sound";

// Reads a little-endian number from its highest byte down: 44 AC 00 00 gives 0xAC44, or 44100. The
// caller makes sure the bytes are within the string.
uint32_t le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

// One sample of `bits` at `at`, as a float in [-1, 1].
float sampleAt(const std::string& b, size_t at, int bits, bool isFloat) {
  if (isFloat) {
    const uint32_t raw = le(b, at, 4);
    float v;
    std::memcpy(&v, &raw, sizeof v);
    return std::clamp(v, -1.0f, 1.0f);
  }
  if (bits == 8) return (float(uint8_t(b[at])) - 128) / 128;  // 8-bit WAV samples are unsigned
  // Shifting the sample to the top puts its sign bit in bit 31: 16-bit 0xC000 becomes 0xC0000000,
  // which reads as -0.5.
  const uint32_t raw = le(b, at, bits / 8) << (32 - bits);
  return float(int32_t(raw)) / 2147483648.0f;
}

}  // namespace

std::optional<Pcm> decodeWav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  int format = 0, channels = 0, rate = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le(b, at + 4, 4);
    const size_t start = at + 8;
    if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && start + 16 <= b.size()) {
      format = int(le(b, start, 2));
      channels = int(le(b, start + 2, 2));
      rate = int(le(b, start + 4, 4));
      bits = int(le(b, start + 14, 2));
      // The extensible format keeps the real format code in the first two bytes of its sub-format
      // field.
      if (format == 0xFFFE && size >= 26 && start + 26 <= b.size()) format = int(le(b, start + 24, 2));
    } else if (b.compare(at, 4, "data") == 0) {
      const bool isFloat = format == 3 && bits == 32;
      const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      // A data chunk met before any fmt chunk fails here too, as the format is still 0.
      if (!(isFloat || isInt) || channels < 1 || channels > 2 || rate <= 0) return std::nullopt;
      const size_t width = size_t(bits / 8);
      const size_t bytes = std::min<size_t>(size, b.size() - start);  // a streamed file may stop short
      Pcm pcm;
      pcm.rate = rate;
      pcm.channels = channels;
      // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are
      // kept.
      const size_t count = bytes / width / size_t(channels) * size_t(channels);
      pcm.samples.reserve(count);
      for (size_t i = 0; i < count; ++i) pcm.samples.push_back(sampleAt(b, start + i * width, bits, isFloat));
      return pcm;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    at = start + size_t(size) + (size & 1);
  }
  return std::nullopt;
}

AudioMixer::AudioMixer(int rate) : mRate(rate > 0 ? rate : 44100) {}

std::shared_ptr<const Pcm> AudioMixer::load(const std::string& fullPath) {
  if (fullPath.empty()) return nullptr;
  auto found = mFiles.find(fullPath);
  if (found != mFiles.end()) return found->second;
  std::shared_ptr<const Pcm> pcm;
  if (auto decoded = decodeWav(engine::Files::instance().readAll(fullPath))) {
    pcm = std::make_shared<const Pcm>(std::move(*decoded));
  } else {
    engine::logf(engine::LogPriority::Warn, kTag, "%s is not a WAV file this output plays; silent",
                 fullPath.c_str());
  }
  // A failure is stored as null, so the file is neither read nor logged again.
  mFiles.emplace(fullPath, pcm);
  return pcm;
}

AudioMixer::Voice AudioMixer::voiceFor(const std::string& fullPath, bool loop, float pitch, float pan,
                                       float gain) {
  Voice v;
  v.pcm = load(fullPath);
  v.loop = loop;
  // A 22050 Hz file at pitch 2 on a 44100 Hz output steps by 1. A pitch of 0 or less counts as 1.
  if (v.pcm) v.step = double(v.pcm->rate) * (pitch > 0 ? pitch : 1) / mRate;
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Panning only turns down the far side: pan 0.25 gives left 0.75 and right 1, times the gain.
  v.left = gain * (pan > 0 ? 1 - pan : 1);
  v.right = gain * (pan < 0 ? 1 + pan : 1);
  return v;
}

bool AudioMixer::addVoice(Voice& v, float volume, float* out, size_t frames) const {
  // A voice without samples stays listed while it loops, until it is stopped; otherwise the next
  // mix drops it.
  if (!v.pcm || v.pcm->frames() == 0) return v.loop;
  if (v.paused) return true;
  const Pcm& pcm = *v.pcm;
  const size_t length = pcm.frames();
  // Mono sound feeds its single channel to both sides.
  const size_t right = pcm.channels > 1 ? 1 : 0;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= double(length)) {
      if (!v.loop) return false;
      while (v.position >= double(length)) v.position -= double(length);
    }
    const size_t at = size_t(v.position);
    // The last frame blends into the first when looping, and into itself otherwise.
    const size_t next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
    const float t = float(v.position - double(at));
    const size_t c = size_t(pcm.channels);
    const float l = pcm.samples[at * c] * (1 - t) + pcm.samples[next * c] * t;
    const float r = pcm.samples[at * c + right] * (1 - t) + pcm.samples[next * c + right] * t;
    out[2 * i] += l * v.left * volume;
    out[2 * i + 1] += r * v.right * volume;
    v.position += v.step;
  }
  return v.loop || v.position < double(length);
}

void AudioMixer::mix(float* out, size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mMutex);
  for (auto it = mEffects.begin(); it != mEffects.end();) {
    it = addVoice(it->second, mEffectsVolume, out, frames) ? std::next(it) : mEffects.erase(it);
  }
  if (mMusic && !addVoice(*mMusic, mMusicVolume, out, frames)) mMusic.reset();
  // Clipped after summing, so two voices at 0.8 come out as 1 rather than 1.6.
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t AudioMixer::voices() const {
  std::lock_guard lock(mMutex);
  // An effect that has played out is counted until the next mix removes it.
  return mEffects.size();
}

bool AudioMixer::musicSounding() const {
  std::lock_guard lock(mMutex);
  return mMusic.has_value() && !mMusic->paused;
}

void AudioMixer::effectStarted(const engine::EffectState& e) {
  std::lock_guard lock(mMutex);
  // An id already in use gets a new voice that starts from the beginning.
  mEffects[e.id] = voiceFor(e.fullPath, e.loop, e.pitch, e.pan, e.gain);
}

void AudioMixer::effectStopped(unsigned id) {
  std::lock_guard lock(mMutex);
  mEffects.erase(id);
}

void AudioMixer::effectPaused(unsigned id, bool paused) {
  std::lock_guard lock(mMutex);
  auto found = mEffects.find(id);
  if (found != mEffects.end()) found->second.paused = paused;
}

void AudioMixer::effectsVolumeChanged(float volume) {
  std::lock_guard lock(mMutex);
  mEffectsVolume = volume;
}

void AudioMixer::musicStarted(const engine::MusicState& m) {
  std::lock_guard lock(mMutex);
  mMusic = voiceFor(m.fullPath, m.loop, 1, 0, 1);
}

void AudioMixer::musicStopped() {
  std::lock_guard lock(mMutex);
  mMusic.reset();
}

void AudioMixer::musicPaused(bool paused) {
  std::lock_guard lock(mMutex);
  // With no music this does nothing, and a track started later is not paused.
  if (mMusic) mMusic->paused = paused;
}

void AudioMixer::musicVolumeChanged(float volume) {
  std::lock_guard lock(mMutex);
  mMusicVolume = volume;
}

}  // namespace host

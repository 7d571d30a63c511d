// WAV files with given samples for the host's sound tests, and an asset folder to play them from.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace host::soundtest {

inline void put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

/// A WAV file: `format` 1 (integers) or 3 (floats), samples as raw little-endian words of `bits`.
inline std::string wavFile(int format, int bits, int channels, int rate, const std::vector<uint32_t>& raw) {
  const int width = bits / 8;
  std::string fmt;
  put(fmt, uint32_t(format), 2);
  put(fmt, uint32_t(channels), 2);
  put(fmt, uint32_t(rate), 4);
  put(fmt, uint32_t(rate * channels * width), 4);
  put(fmt, uint32_t(channels * width), 2);
  put(fmt, uint32_t(bits), 2);
  std::string data;
  for (uint32_t v : raw) put(data, v, width);
  std::string out = "RIFF";
  put(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
  out += "WAVEfmt ";
  put(out, uint32_t(fmt.size()), 4);
  out += fmt;
  out += "data";
  put(out, uint32_t(data.size()), 4);
  return out + data;
}

/// A mono 16-bit WAV file of the given samples in [-1, 1].
inline std::string wav16(int rate, const std::vector<float>& samples, int channels = 1) {
  std::vector<uint32_t> raw;
  for (float s : samples) raw.push_back(uint32_t(uint16_t(int16_t(s * 32767))));
  return wavFile(1, 16, channels, rate, raw);
}

inline uint32_t floatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

}  // namespace host::soundtest

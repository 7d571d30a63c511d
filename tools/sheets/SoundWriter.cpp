// SoundWriter: RIFF/WAV bytes written by hand (the format is a fixed 44-byte header and samples).
#include "SoundWriter.h"

#include <cmath>
#include <cstdint>

namespace sheets {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Shifting out the low byte first gives RIFF's little-endian order on any host: 22050 (0x5622)
// becomes 22 56 00 00.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

}  // namespace

std::string soundBytes(const SoundSpec& sound) {
  const uint32_t samples = static_cast<uint32_t>(std::lround(sound.seconds * kRate));
  const uint32_t dataBytes = samples * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (uint32_t i = 0; i < samples; ++i) {
    const double t = double(i) / kRate;
    // Falls linearly from 1 towards 0; with zero samples the loop is skipped, so nothing divides
    // by zero.
    const double fade = 1.0 - double(i) / double(samples);
    // The 0.25 gain keeps samples within about ±8192, well inside 16 bits.
    const double value = sound.frequency > 0 ? 0.25 * fade * std::sin(2 * kPi * sound.frequency * t) : 0.0;
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))));
  }
  return out;
}

}  // namespace sheets

// Sound lengths from file headers: the WAV data chunk over its byte rate, and the last Ogg page's granule
// position over the stream's sample rate.
#include "engine/audio/SoundFile.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr double kUnknown = -1;

uint32_t le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t le16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint64_t le64(const std::string& b, size_t at) {
  return uint64_t(le32(b, at)) | uint64_t(le32(b, at + 4)) << 32;
}

bool startsWith(const std::string& b, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return at + n <= b.size() && b.compare(at, n, text) == 0;
}

double wavDuration(const std::string& b) {
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = le32(b, at + 4);
    const size_t body = at + 8;
    if (startsWith(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.size()) return kUnknown;
      byteRate = le32(b, body + 8);
    } else if (startsWith(b, at, "data")) {
      if (byteRate == 0) return kUnknown;
      const size_t available = b.size() - body;  // a streamed file may give a size it never reached
      return double(size < available ? size : available) / byteRate;
    }
    at = body + size_t(size) + (size & 1);
  }
  return kUnknown;
}

struct OggStream {
  uint32_t serial = 0;
  double rate = 0;       // granule positions per second
  uint64_t preSkip = 0;  // granules before the first sample
};

bool readOggHead(const std::string& b, OggStream& stream) {
  if (b.size() < 28 || b[4] != 0) return false;
  stream.serial = le32(b, 14);
  const size_t payload = 27 + size_t(uint8_t(b[26]));
  if (startsWith(b, payload, "\x01vorbis") && payload + 16 <= b.size()) {
    stream.rate = le32(b, payload + 12);
    return stream.rate > 0;
  }
  if (startsWith(b, payload, "OpusHead") && payload + 12 <= b.size()) {
    stream.rate = 48000;  // Opus granule positions always count 48 kHz samples
    stream.preSkip = le16(b, payload + 10);
    return true;
  }
  return false;
}

double oggDuration(const std::string& b) {
  OggStream stream;
  if (!readOggHead(b, stream)) return kUnknown;
  // The last page of the stream that carries a granule position.
  for (size_t at = b.size() - 27 + 1; at-- > 0;) {  // the head check made sure of 28 bytes
    if (!startsWith(b, at, "OggS") || b[at + 4] != 0 || le32(b, at + 14) != stream.serial) continue;
    const uint64_t granule = le64(b, at + 6);
    if (granule == ~uint64_t(0)) continue;
    const uint64_t samples = granule > stream.preSkip ? granule - stream.preSkip : 0;
    return double(samples) / stream.rate;
  }
  return kUnknown;
}

}  // namespace

double soundDuration(const std::string& bytes) {
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return wavDuration(bytes);
  if (startsWith(bytes, 0, "OggS")) return oggDuration(bytes);
  return kUnknown;
}

}  // namespace engine

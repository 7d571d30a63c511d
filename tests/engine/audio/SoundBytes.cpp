// Byte layouts of the test sound files, little-endian as the formats store them.
#include "SoundBytes.h"

namespace audiotest {
namespace {

// Low byte first, written by shifts, so the result does not depend on the byte order of the
// machine.
void put16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The body is built first because the RIFF size counts everything after its own field, "WAVE"
// included.
std::string wavBytes(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample, uint32_t frames,
                     bool extraChunk) {
  const uint16_t blockAlign = uint16_t(channels * bitsPerSample / 8);
  // A frame holds one sample per channel: 16-bit stereo takes 4 bytes, so 44100 frames give
  // 176400.
  const uint32_t dataSize = frames * blockAlign;
  std::string body = "WAVE";
  body += "fmt ";
  put32(body, 16);
  put16(body, 1);  // PCM
  put16(body, channels);
  put32(body, sampleRate);
  // The byte rate, which turns a data size into seconds.
  put32(body, sampleRate * blockAlign);
  put16(body, blockAlign);
  put16(body, bitsPerSample);
  if (extraChunk) {
    body += "LIST";
    // The chunk size leaves out the pad byte; a reader has to skip 6 bytes here, not 5.
    put32(body, 5);
    body += "INFOx";
    body.push_back('\0');  // the pad byte of an odd-sized chunk
  }
  body += "data";
  put32(body, dataSize);
  body.append(dataSize, '\0');
  std::string file = "RIFF";
  put32(file, uint32_t(body.size()));
  return file + body;
}

std::string oggPage(uint32_t serial, uint64_t granule, const std::string& payload, uint8_t headerType) {
  std::string page = "OggS";
  page.push_back('\0');  // version
  page.push_back(char(headerType));
  put64(page, granule);
  put32(page, serial);
  put32(page, 0);  // page sequence
  put32(page, 0);  // CRC
  std::vector<uint8_t> lacing;
  size_t left = payload.size();
  // Sizes are split into 255s and a rest: 300 gives 255, 45.
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  // The last value is below 255 and ends the packet, so a payload of exactly 255 gives 255, 0 and
  // an empty one gives 0.
  lacing.push_back(uint8_t(left));
  // The count is one byte, so the payload may have at most 65024 bytes.
  page.push_back(char(lacing.size()));
  for (uint8_t l : lacing) page.push_back(char(l));
  return page + payload;
}

std::string vorbisHead(uint32_t sampleRate) {
  std::string head = "\x01vorbis";
  put32(head, 0);     // version
  head.push_back(2);  // channels
  put32(head, sampleRate);
  put32(head, 0);
  put32(head, 128000);
  put32(head, 0);
  head.push_back(char(0xB8));
  head.push_back(1);
  return head;
}

std::string opusHead(uint16_t preSkip) {
  std::string head = "OpusHead";
  head.push_back(1);  // version
  head.push_back(2);  // channels
  put16(head, preSkip);
  put32(head, 44100);  // the input rate, for information only
  put16(head, 0);
  head.push_back(0);
  return head;
}

}  // namespace audiotest

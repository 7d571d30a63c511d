// Sound lengths read from file bytes: WAV chunks, Ogg Vorbis and Opus granule positions, and bad input.
#include "engine/audio/SoundFile.h"

#include <gtest/gtest.h>

#include "SoundBytes.h"

namespace audiotest {
namespace {

using engine::soundDuration;

std::string vorbisFile(uint32_t rate, uint64_t lastGranule, uint32_t serial = 7) {
  return oggPage(serial, 0, vorbisHead(rate), 0x02) + oggPage(serial, 0, std::string(300, 'x')) +
         oggPage(serial, lastGranule, std::string(40, 'y'), 0x04);
}

TEST(SoundFileTest, ReadsTheLengthOfEachKnownFormat) {
  struct Case {
    const char* what;
    std::string bytes;
    double seconds;
  } cases[] = {
      {"WAV 44.1 kHz 16-bit mono", wavBytes(44100, 1, 16, 22050), 0.5},
      {"WAV 22.05 kHz 16-bit stereo", wavBytes(22050, 2, 16, 44100), 2.0},
      {"WAV 8 kHz 8-bit mono", wavBytes(8000, 1, 8, 2000), 0.25},
      {"WAV with an odd-sized chunk before the data", wavBytes(44100, 1, 16, 4410, true), 0.1},
      {"Ogg Vorbis 44.1 kHz", vorbisFile(44100, 88200), 2.0},
      {"Ogg Vorbis 22.05 kHz", vorbisFile(22050, 11025), 0.5},
      {"Ogg Opus with pre-skip", oggPage(3, 0, opusHead(312), 0x02) + oggPage(3, 48312, "zz", 0x04), 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(soundDuration(c.bytes), c.seconds, 1e-9) << c.what;
  }
}

TEST(SoundFileTest, OggLengthComesFromTheLastPageOfTheSameStream) {
  // A page of another stream after the end, and a trailing page without a granule position.
  const std::string bytes =
      vorbisFile(48000, 24000, 9) + oggPage(10, 480000, "other") + oggPage(9, ~uint64_t(0), "no position");
  EXPECT_NEAR(soundDuration(bytes), 0.5, 1e-9);
}

TEST(SoundFileTest, WavDataCutShortCountsOnlyWhatIsThere) {
  std::string bytes = wavBytes(1000, 1, 8, 1000);  // 1 s claimed
  bytes.resize(bytes.size() - 500);                // half of the data missing
  EXPECT_NEAR(soundDuration(bytes), 0.5, 1e-9);
}

TEST(SoundFileTest, UnknownOrMalformedBytesHaveNoLength) {
  std::string noFormat = wavBytes(44100, 1, 16, 100);
  noFormat.replace(12, 4, "junk");  // the format chunk renamed: no byte rate before the data
  std::string zeroRate = wavBytes(0, 1, 16, 100);
  std::string shortFormat = wavBytes(44100, 1, 16, 100);
  shortFormat.resize(30);  // the format chunk cut inside
  const std::string cases[] = {
      "",
      "RIFF",
      "RIFF\x04\x00\x00\x00WAVE",
      std::string("MThd\0\0\0\6", 8),
      "ID3\x03 an mp3 file",
      noFormat,
      zeroRate,
      shortFormat,
      "OggS",
      oggPage(1, 0, "\x01vorbi", 0x02),       // head cut short
      oggPage(1, 0, "Speex   header", 0x02),  // a codec of unknown rate
      oggPage(1, 0, vorbisHead(0), 0x02),     // no sample rate
      std::string(100, '\xFF'),
  };
  for (const std::string& bytes : cases) {
    EXPECT_LT(soundDuration(bytes), 0) << ::testing::PrintToString(bytes.substr(0, 16));
  }
}

TEST(SoundFileTest, ChunkSizesPointingPastTheEndDoNotOverrun) {
  std::string bytes = "RIFF";
  bytes += std::string("\x20\x00\x00\x00", 4);
  bytes += "WAVE";
  bytes += "junk";
  bytes += std::string("\xF0\xFF\xFF\xFF", 4);  // a chunk claiming 4 GB
  bytes += "data";
  EXPECT_LT(soundDuration(bytes), 0);
}

}  // namespace
}  // namespace audiotest

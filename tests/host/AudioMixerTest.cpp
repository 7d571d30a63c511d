// The host's mixer: WAV decoding of every sample layout it plays and refusal of the rest, and mixing
// driven through the audio engine as the game drives it (volume, gain, pan, pitch, resampling, loops,
// pause, stop, the end of an effect, the music track, clipping).
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "engine/core/Clock.h"
#include "engine/resources/Files.h"
#include "host/AudioMixer.h"
#include "support/AudioAssets.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace host {
namespace {

using engine::Audio;
using soundtest::floatBits;
using soundtest::wav16;
using soundtest::wavFile;

// Two layers are tested: decodeWav on bytes built in memory, and an AudioMixer installed as the
// sink of Audio, where calls on Audio decide what the next mix() returns. The fixture's files and
// its mixer both run at 1000 Hz, so at pitch 1 one output frame is one file frame and expected
// samples can be read straight off the file. Mixing moves the playing voices forward, so the order
// of calls within a test matters.
TEST(AudioMixerTest, DecodesEachSampleLayoutToFloats) {
  // Integer samples are scaled by the size of their negative half: 8-bit 255 gives (255 - 128) /
  // 128 = 127/128, and 16-bit 0x4000 gives 16384 / 32768 = 0.5. The lowest integer therefore
  // becomes exactly -1. Floats keep their value unless they leave the range, as -2 does.
  struct Case {
    const char* name;
    std::string bytes;
    int channels;
    std::vector<float> samples;
  } cases[] = {
      {"8-bit is unsigned", wavFile(1, 8, 1, 8000, {0, 128, 255}), 1, {-1, 0, 127 / 128.0f}},
      {"16-bit", wavFile(1, 16, 1, 8000, {0x8000, 0, 0x4000}), 1, {-1, 0, 0.5f}},
      {"24-bit", wavFile(1, 24, 1, 8000, {0x800000, 0x400000}), 1, {-1, 0.5f}},
      {"32-bit", wavFile(1, 32, 1, 8000, {0x80000000u, 0x40000000}), 1, {-1, 0.5f}},
      {"float, clamped", wavFile(3, 32, 1, 8000, {floatBits(0.25f), floatBits(-2)}), 1, {0.25f, -1}},
      {"stereo keeps its channels", wavFile(1, 16, 2, 8000, {0x4000, 0xC000}), 2, {0.5f, -0.5f}},
      {"an odd trailing byte is no sample", wavFile(1, 16, 1, 8000, {0x4000}) + "x", 1, {0.5f}},
  };
  for (const Case& c : cases) {
    const std::optional<Pcm> pcm = decodeWav(c.bytes);
    ASSERT_TRUE(pcm) << c.name;
    EXPECT_EQ(pcm->rate, 8000) << c.name;
    EXPECT_EQ(pcm->channels, c.channels) << c.name;
    // A fatal check, because the loop below indexes both vectors by the expected length.
    ASSERT_EQ(pcm->samples.size(), c.samples.size()) << c.name;
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(pcm->samples[i], c.samples[i], 1e-6) << c.name;
  }
}

TEST(AudioMixerTest, RefusesWhatItCannotPlay) {
  std::string dataFirst = wavFile(1, 16, 1, 8000, {1, 2});
  // The RIFF tag, the size and the WAVE tag fill bytes 0 to 11, so offset 12 is the name of the
  // first chunk.
  dataFirst.replace(12, 4, "junk");  // the format chunk no longer says what the data is
  const std::string cases[] = {
      "",
      "OggS\0\0\0\0",
      "RIFF\0\0\0\0AVI LIST",
      wavFile(1, 12, 1, 8000, {1}),        // 12-bit
      wavFile(1, 16, 3, 8000, {1, 2, 3}),  // three channels
      wavFile(2, 16, 1, 8000, {1}),        // ADPCM
      wavFile(3, 16, 1, 8000, {1}),        // 16-bit floats
      dataFirst,
      wavFile(1, 16, 1, 8000, {1}).substr(0, 36),  // no data chunk
  };
  for (const std::string& bytes : cases) EXPECT_FALSE(decodeWav(bytes)) << bytes.size();
}

class AudioMixerMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::testsupport::useAudioAssetsIn(temp);
    temp.write("Published/ramp.wav", wav16(1000, {0.1f, 0.2f, 0.3f, 0.4f}));
    temp.write("Published/loud.wav", wav16(1000, {0.8f, 0.8f}));
    temp.write("Published/stereo.wav", wav16(1000, {0.5f, -0.5f, 0.25f, -0.25f}, 2));
    temp.write("Published/fake.ogg", "OggS not WAV bytes");
    Audio::reset();
    Audio::setSink(&mixer);
  }
  void TearDown() override {
    // The sink is detached before the fixture's members are destroyed, so Audio is not left
    // pointing at a mixer that is gone.
    Audio::setSink(nullptr);
    Audio::reset();
    engine::Clock::useReal();
  }

  // The next `frames` frames, left channel then right channel.
  std::pair<std::vector<float>, std::vector<float>> next(size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // mix() must write every sample
    mixer.mix(out.data(), frames);
    std::pair<std::vector<float>, std::vector<float>> channels;
    for (size_t i = 0; i < frames; ++i) {
      // Samples are interleaved: frame i has its left sample at 2 * i and its right one directly
      // after it.
      channels.first.push_back(out[2 * i]);
      channels.second.push_back(out[2 * i + 1]);
    }
    return channels;
  }

  // The tolerance leaves room for 16-bit rounding, where one step is 1/32768, about 3e-5. A failed
  // size check leaves only this helper; the calling test goes on.
  static void expectNear(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-4) << what << " sample " << i;
  }

  // Members are destroyed in reverse order, so the file roots guard ends while the folder still
  // exists.
  engine::testsupport::TempFolder temp{"mixer"};
  engine::testsupport::FileRootsGuard fileRoots;
  AudioMixer mixer{1000};
};

TEST_F(AudioMixerMixTest, AnEffectPlaysOnceAtItsGainAndTheEffectsVolumeThenEnds) {
  Audio::setEffectsVolume(0.5f);
  Audio::playEffect("ramp.wav", false, 1, 0, 0.5f);
  EXPECT_EQ(mixer.voices(), 1u);
  // Gain and effects volume multiply: 0.1 * 0.5 * 0.5 = 0.025. Six frames are asked of a
  // four-sample file, so the last two must be silent and the voice must be gone afterwards.
  const auto [left, right] = next(6);
  expectNear(left, {0.025f, 0.05f, 0.075f, 0.1f, 0, 0}, "left");
  expectNear(right, left, "right");
  EXPECT_EQ(mixer.voices(), 0u);
  expectNear(next(2).first, {0, 0}, "after its end");
}

// Pan lowers only the side it turns away from: at 0.5 the left falls from 0.1 to 0.05 and the
// right stays 0.1. The step through a file is file rate * pitch / output rate. Pitch 2 steps two
// samples, from 0.1 to 0.3, while a 2000 Hz output steps half a sample and so yields 0.15 between
// 0.1 and 0.2.
TEST_F(AudioMixerMixTest, PanPitchResamplingAndStereoFiles) {
  struct Case {
    const char* name;
    const char* file;
    float pitch, pan;
    int rate;
    std::vector<float> left, right;
  } cases[] = {
      {"hard left", "ramp.wav", 1, -1, 1000, {0.1f, 0.2f}, {0, 0}},
      {"half right", "ramp.wav", 1, 0.5f, 1000, {0.05f, 0.1f}, {0.1f, 0.2f}},
      {"pitch 2 skips every other sample", "ramp.wav", 2, 0, 1000, {0.1f, 0.3f, 0}, {0.1f, 0.3f, 0}},
      {"twice the output rate interpolates",
       "ramp.wav",
       1,
       0,
       2000,
       {0.1f, 0.15f, 0.2f, 0.25f},
       {0.1f, 0.15f, 0.2f, 0.25f}},
      {"stereo files keep their channels", "stereo.wav", 1, 0, 1000, {0.5f, 0.25f}, {-0.5f, -0.25f}},
  };
  for (const Case& c : cases) {
    AudioMixer output(c.rate);
    Audio::setSink(&output);
    Audio::playEffect(c.file, false, c.pitch, c.pan, 1);
    std::vector<float> out(c.left.size() * 2);
    output.mix(out.data(), c.left.size());
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_NEAR(out[2 * i], c.left[i], 2e-4) << c.name << " left " << i;
      EXPECT_NEAR(out[2 * i + 1], c.right[i], 2e-4) << c.name << " right " << i;
    }
    // Some cases mix fewer frames than the file holds, so their effect is still playing here. It
    // is stopped while this case's mixer still exists and does not run on into the next case.
    Audio::stopAllEffects();
  }
}

TEST_F(AudioMixerMixTest, LoopsPausesAndStops) {
  const unsigned id = Audio::playEffect("ramp.wav", true);
  // Six frames of a four-sample loop leave the position at 6 - 4 = 2. The pause must not move it,
  // which is why the resumed effect continues with 0.3.
  expectNear(next(6).first, {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}, "looping");
  Audio::pauseEffect(id);
  expectNear(next(2).first, {0, 0}, "paused");
  // A paused effect is silent but keeps its voice, whereas stopping removes the voice at once,
  // without another mix.
  EXPECT_EQ(mixer.voices(), 1u);
  Audio::resumeEffect(id);
  expectNear(next(2).first, {0.3f, 0.4f}, "resumed where it paused");
  Audio::stopEffect(id);
  EXPECT_EQ(mixer.voices(), 0u);
  expectNear(next(1).first, {0}, "stopped");
}

TEST_F(AudioMixerMixTest, EffectsAddUpAndClip) {
  Audio::playEffect("loud.wav");
  Audio::playEffect("loud.wav");
  Audio::playEffect("ramp.wav");
  // The limit applies to the sum, not to each effect: the first frame adds 0.8 + 0.8 + 0.1 = 1.7
  // and comes out as 1. By the third frame both loud files have ended, so the ramp is heard
  // unchanged.
  expectNear(next(3).first, {1, 1, 0.3f}, "clipped at 1");
}

TEST_F(AudioMixerMixTest, TheMusicTrackPlaysUnderItsOwnVolume) {
  Audio::setMusicVolume(0.5f);
  Audio::setEffectsVolume(0);
  Audio::playEffect("loud.wav", true);  // silent at effects volume 0
  Audio::playMusic("ramp.wav", true);
  EXPECT_TRUE(mixer.musicSounding());
  // The track is halved by the music volume alone: 0.1 * 0.5 = 0.05. Any sound from the looping
  // effect would show up as an excess here.
  expectNear(next(5).first, {0.05f, 0.1f, 0.15f, 0.2f, 0.05f}, "looping track");
  Audio::pauseMusic();
  EXPECT_FALSE(mixer.musicSounding());
  expectNear(next(1).first, {0}, "paused track");
  Audio::resumeMusic();
  // Five frames have passed the loop's end and left the position at the second sample, so the
  // track resumes with 0.2 * 0.5 = 0.1.
  expectNear(next(1).first, {0.1f}, "resumed track");
  Audio::playMusic("loud.wav", false);  // replaces the track, from its start, once
  // The music volume outlasts the change of track: 0.8 * 0.5 = 0.4 for the two samples, then
  // silence.
  expectNear(next(3).first, {0.4f, 0.4f, 0}, "a track that does not loop");
  Audio::stopMusic();
  EXPECT_FALSE(mixer.musicSounding());
}

TEST_F(AudioMixerMixTest, AFileThatIsNotWavPlaysAsSilenceWithOneLogLine) {
  engine::testsupport::LogCapture log;
  const unsigned a = Audio::playEffect("fake.ogg", true);
  Audio::playEffect("fake.ogg", true);
  Audio::playEffect("missing.wav", true);
  expectNear(next(2).first, {0, 0}, "silence");
  EXPECT_EQ(mixer.voices(), 3u);  // looping: listed until stopped, as the engine lists them
  Audio::stopEffect(a);
  EXPECT_EQ(mixer.voices(), 2u);
  size_t lines = 0;
  // Counting by text keeps other warnings out of the total. The same unplayable file is started
  // twice, yet the message may appear only once.
  for (const std::string& text : log.textsAt(engine::LogPriority::Warn)) {
    lines += text.find("is not a WAV file this output plays") != std::string::npos;
  }
  EXPECT_EQ(lines, 1u) << log.text();
}

}  // namespace
}  // namespace host

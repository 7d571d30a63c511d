// The output sink: every change of what plays reaches it in order, no-op calls reach it not at all,
// and an installed sink learns the volumes and the playing track.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "SoundBytes.h"
#include "engine/audio/AudioSink.h"
#include "engine/core/Clock.h"
#include "engine/resources/Files.h"
#include "support/AudioAssets.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace audiotest {
namespace {

using engine::Audio;

// Writes down every call as a short line.
class RecordingSink : public engine::AudioSink {
 public:
  // Lines stay in order of arrival. The tests compare the whole vector, so a missing, extra or
  // swapped call fails as surely as a wrong value.
  std::vector<std::string> lines;

  void effectStarted(const engine::EffectState& e) override {
    // %g drops trailing zeros, so 1.5f reads "1.5" and 1.0f reads "1" in the expected lines. The
    // bool goes through int to match %d.
    add("start %u %s loop=%d pitch=%g pan=%g gain=%g", e.id, file(e.fullPath).c_str(), int(e.loop),
        double(e.pitch), double(e.pan), double(e.gain));
  }
  void effectStopped(unsigned id) override { add("stop %u", id); }
  void effectPaused(unsigned id, bool paused) override { add(paused ? "pause %u" : "resume %u", id); }
  void effectsVolumeChanged(float v) override { add("effects volume %g", double(v)); }
  void musicStarted(const engine::MusicState& m) override {
    add("music %s loop=%d", file(m.fullPath).c_str(), int(m.loop));
  }
  void musicStopped() override { add("music stop"); }
  void musicPaused(bool paused) override { add(paused ? "music pause" : "music resume"); }
  void musicVolumeChanged(float v) override { add("music volume %g", double(v)); }

 private:
  // The file name alone, "-" for a missing file.
  static std::string file(const std::string& full) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
    // whole.
    return full.empty() ? "-" : full.substr(full.find_last_of('/') + 1);
  }
  // The format string is argument 2 because a member function's hidden this pointer counts as
  // argument 1. The attribute lets the compiler check each call's values against its format.
  __attribute__((format(printf, 2, 3))) void add(const char* fmt, ...) {
    char line[200];
    va_list args;
    va_start(args, fmt);
    // The size limit cuts a longer line to 199 characters and the terminator.
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    lines.push_back(line);
  }
};

// Audio keeps its state in static calls shared by the whole process, so the fixture clears it on
// both sides of each test.
class AudioSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::testsupport::useAudioAssetsIn(temp);
    // 500 frames at 1000 frames a second last 0.5 s.
    temp.write("Published/tap.wav", wavBytes(1000, 1, 8, 500));  // 0.5 s
    // WAV bytes under an .ogg name: the tests here use this file as music and check its name and
    // loop flag, not its length.
    temp.write("Published/bgm.ogg", wavBytes(1000, 1, 8, 3000));
    // A reset starts the ids again at 1, which the expected lines count on.
    Audio::reset();
  }
  void TearDown() override {
    // The sinks are locals of the test body and are gone by now. Since a reset reports stops to an
    // installed sink, detaching has to come before it.
    Audio::setSink(nullptr);
    Audio::reset();
    // A test may have moved the clock by hand; the next one should not inherit that.
    engine::Clock::useReal();
  }

  // Members are destroyed in reverse order, so the guard declared below goes while this folder
  // object still exists.
  engine::testsupport::TempFolder temp{"audio-sink"};
  engine::testsupport::FileRootsGuard fileRoots;
};

// Each case is a run of calls with the exact lines it must cause. A call that changes nothing adds
// no line, so "effect life" makes six calls and expects four lines.
TEST_F(AudioSinkTest, EveryChangeReachesTheSinkInOrderAndNoOpsDoNot) {
  struct Case {
    const char* name;
    std::function<void()> calls;
    std::vector<std::string> expected;
  } cases[] = {
      {"effect life",
       [] {
         const unsigned id = Audio::playEffect("tap.wav", true, 1.5f, -0.5f, 0.25f);
         Audio::pauseEffect(id);
         Audio::pauseEffect(id);  // already paused
         Audio::resumeEffect(id);
         Audio::stopEffect(id);
         Audio::stopEffect(id);  // no longer listed
       },
       {"start 1 tap.wav loop=1 pitch=1.5 pan=-0.5 gain=0.25", "pause 1", "resume 1", "stop 1"}},
      {"reserved and unknown ids",
       [] {
         // None of these ids belongs to a listed effect, so the expected list is empty.
         Audio::stopEffect(Audio::kNoEffect);
         Audio::pauseEffect(Audio::kInvalidEffect);
         Audio::resumeEffect(77);
       },
       {}},
      {"missing file still starts",
       [] { Audio::playEffect("nothing.wav"); },
       {"start 1 - loop=0 pitch=1 pan=0 gain=1"}},
      {"stop all and pause all",
       [] {
         // Two effects show that the pause, resume and stop of all arrive as one line per effect,
         // oldest first, not as one joint call.
         Audio::playEffect("tap.wav", true);
         Audio::playEffect("tap.wav", true);
         Audio::pauseAllEffects();
         Audio::resumeAllEffects();
         Audio::stopAllEffects();
       },
       {"start 1 tap.wav loop=1 pitch=1 pan=0 gain=1", "start 2 tap.wav loop=1 pitch=1 pan=0 gain=1",
        "pause 1", "pause 2", "resume 1", "resume 2", "stop 1", "stop 2"}},
      {"unload stops what plays the file",
       [] {
         Audio::playEffect("tap.wav", true);
         Audio::unloadEffect("tap.wav");
       },
       {"start 1 tap.wav loop=1 pitch=1 pan=0 gain=1", "stop 1"}},
      {"volumes are told clamped",
       [] {
         // 1.5 is above the range and is told as 1, the value kept, not the value asked for.
         Audio::setEffectsVolume(1.5f);
         Audio::setMusicVolume(0.25f);
       },
       {"effects volume 1", "music volume 0.25"}},
      {"music life",
       [] {
         Audio::pauseMusic();  // nothing plays
         Audio::playMusic("bgm.ogg", true);
         Audio::pauseMusic();
         Audio::pauseMusic();
         Audio::resumeMusic();
         Audio::stopMusic(false);
         Audio::stopMusic(true);  // already stopped
       },
       {"music bgm.ogg loop=1", "music pause", "music resume", "music stop"}},
      {"a reset stops what plays",
       [] {
         Audio::playEffect("tap.wav", true);
         Audio::playMusic("bgm.ogg", false);
         // Here the sink is still installed, so the reset itself is reported: the effect stops
         // first, then the music.
         Audio::reset();
       },
       {"start 1 tap.wav loop=1 pitch=1 pan=0 gain=1", "music bgm.ogg loop=0", "stop 1", "music stop"}},
  };
  for (const Case& c : cases) {
    // Runs before the new sink is installed, so stopping what the previous case left playing adds
    // no line to this case.
    Audio::reset();
    RecordingSink sink;
    Audio::setSink(&sink);
    sink.lines.clear();  // what the installation tells is checked on its own
    c.calls();
    // The sink dies at the end of this round, and the next reset must not call into it.
    Audio::setSink(nullptr);
    EXPECT_EQ(sink.lines, c.expected) << c.name;
  }
}

TEST_F(AudioSinkTest, AnEffectDisplacedToMakeRoomIsStopped) {
  RecordingSink sink;
  Audio::setSink(&sink);
  // Fills the pool with looping effects, ids 1 to kMaxEffects.
  for (size_t i = 0; i < Audio::kMaxEffects; ++i) Audio::playEffect("tap.wav", true);
  sink.lines.clear();
  Audio::playEffect("tap.wav", false);
  // Every effect in the pool loops, so the oldest, id 1, gives way, and its stop is told before
  // the new start. Id 33 follows from 32 places already handed out.
  const std::vector<std::string> expected = {"stop 1", "start 33 tap.wav loop=0 pitch=1 pan=0 gain=1"};
  EXPECT_EQ(sink.lines, expected);
}

TEST_F(AudioSinkTest, AnEffectThatPlayedOutIsNotReported) {
  RecordingSink sink;
  Audio::setSink(&sink);
  const unsigned id = Audio::playEffect("tap.wav");
  engine::Clock::advance(0.6);  // past its half second
  // Drops the start and whatever else came up to here, so the check below judges stopEffect alone:
  // the id is no longer listed and stopping it is a no-op.
  sink.lines.clear();
  Audio::stopEffect(id);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(AudioSinkTest, AnInstalledSinkLearnsTheVolumesAndThePlayingTrack) {
  // State is set up before a sink exists, so what the sink records below can only come from its
  // installation.
  Audio::setEffectsVolume(0.5f);
  Audio::playMusic("bgm.ogg", true);
  Audio::pauseMusic();
  Audio::playEffect("tap.wav", true);  // effects are not replayed
  RecordingSink sink;
  Audio::setSink(&sink);
  // Both volumes come first, then the track, then its pause as a separate call. The music volume
  // was not set in this test, so 1 is the level after a reset.
  const std::vector<std::string> expected = {"effects volume 0.5", "music volume 1", "music bgm.ogg loop=1",
                                             "music pause"};
  EXPECT_EQ(sink.lines, expected);

  Audio::stopMusic(true);
  RecordingSink quiet;
  // Replaces the first sink directly. With the track stopped, only the two volumes are told.
  Audio::setSink(&quiet);
  EXPECT_EQ(quiet.lines, (std::vector<std::string>{"effects volume 0.5", "music volume 1"}));
}

}  // namespace
}  // namespace audiotest

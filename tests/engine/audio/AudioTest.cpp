// The audio engine's state: effect ids and their no-op cases, pause and play time on the manual clock,
// finished and displaced effects, volumes, the music track, preloading and bad input.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

#include "SoundBytes.h"
#include "engine/core/Clock.h"
#include "engine/resources/Files.h"
#include "support/AudioAssets.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace audiotest {
namespace {

using engine::Audio;
using engine::Clock;

// Runs each test on a fresh Audio with four known files. Times are moved by Clock::advance instead
// of waiting, which makes exact comparisons of play time possible.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::testsupport::useAudioAssetsIn(temp);
    temp.write("Published/se/tap.wav", wavBytes(1000, 1, 8, 500));    // 0.5 s
    temp.write("Published/se/long.wav", wavBytes(1000, 1, 8, 3000));  // 3 s
    // Plain text that yields no length. Effects of this file have no end of their own, which suits
    // tests that need effects to stay listed.
    temp.write("Published/se/odd.mp3", "ID3 not a length we read");
    // Two pages of one stream: the head, flagged 2 as its first page, and an end page flagged 4.
    // Granule 60000 at 1000 samples a second makes 60 s.
    temp.write("Published/bgm/main.ogg", oggPage(1, 0, vorbisHead(1000), 2) + oggPage(1, 60000, "x", 4));
    // Starts the ids at 1 and empties the list of recorded calls; tests below compare both
    // exactly.
    Audio::reset();
  }
  void TearDown() override {
    // Leaves nothing playing for the next test, then gives up the manual clock.
    Audio::reset();
    Clock::useReal();
  }

  engine::testsupport::TempFolder temp{"audio"};
  engine::testsupport::FileRootsGuard fileRoots;
};

TEST_F(AudioTest, EffectsGetDistinctIdsAndKeepWhatWasAsked) {
  const unsigned a = Audio::playEffect("se/tap.wav");
  const unsigned b = Audio::playEffect("se/long.wav", true, 1.5f, -0.25f, 0.75f);
  // The first id after a reset is exactly 1; later ids are only required to differ from it and
  // from the reserved values.
  EXPECT_EQ(a, 1u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, Audio::kNoEffect);
  EXPECT_NE(b, Audio::kInvalidEffect);

  const auto effect = Audio::effect(b);
  // Stops the test here if the effect is gone, since the lines below dereference it.
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->path, "se/long.wav");
  EXPECT_EQ(effect->fullPath, temp.file("Published/se/long.wav"));
  EXPECT_TRUE(effect->loop);
  EXPECT_FALSE(effect->paused);
  EXPECT_FLOAT_EQ(effect->pitch, 1.5f);
  EXPECT_FLOAT_EQ(effect->pan, -0.25f);
  EXPECT_FLOAT_EQ(effect->gain, 0.75f);
  // 3000 frames at 1000 a second.
  EXPECT_DOUBLE_EQ(effect->duration, 3.0);

  const auto listed = Audio::effects();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, a) << "oldest first";
  EXPECT_EQ(listed[1].id, b);
}

TEST_F(AudioTest, ReservedAndUnknownIdsAreNoOps) {
  const unsigned id = Audio::playEffect("se/long.wav", true);
  // Covers both reserved values, the id that would be handed out next, and one far off. None of
  // them may touch the effect that is really playing.
  for (unsigned other : {Audio::kNoEffect, Audio::kInvalidEffect, id + 1, 12345u}) {
    Audio::pauseEffect(other);
    Audio::stopEffect(other);
    Audio::resumeEffect(other);
    EXPECT_FALSE(Audio::effect(other)) << other;
  }
  const auto effect = Audio::effect(id);
  ASSERT_TRUE(effect);
  // The pause calls above must not have landed on the one real effect.
  EXPECT_FALSE(effect->paused);
  EXPECT_EQ(Audio::effects().size(), 1u);
}

// Play time adds up only while unpaused: 1.0 s before the pause, nothing for the 10 s during it,
// 1.5 s after it, so 2.5 s. Another 0.5 s reaches the file's 3 s and the effect drops out.
TEST_F(AudioTest, PauseHoldsPlayTimeAndResumeGoesOn) {
  const unsigned id = Audio::playEffect("se/long.wav");
  Clock::advance(1.0);
  Audio::pauseEffect(id);
  EXPECT_TRUE(Audio::effect(id)->paused);
  Clock::advance(10.0);  // far past the file's 3 s: a paused effect does not finish
  ASSERT_TRUE(Audio::effect(id));
  EXPECT_DOUBLE_EQ(Audio::effect(id)->played, 1.0);
  // A second pause must not count the 10 s that passed, and a second resume must not start the
  // count afresh; the 2.5 below would show either.
  Audio::pauseEffect(id);  // twice: no change
  Audio::resumeEffect(id);
  Audio::resumeEffect(id);
  Clock::advance(1.5);
  EXPECT_FALSE(Audio::effect(id)->paused);
  EXPECT_DOUBLE_EQ(Audio::effect(id)->played, 2.5);
  Clock::advance(0.5);
  EXPECT_FALSE(Audio::effect(id)) << "3 s played: finished";
}

// Both effects loop, so neither can end by itself and leave a lookup empty.
TEST_F(AudioTest, PauseAllAndResumeAllCoverEveryEffect) {
  const unsigned a = Audio::playEffect("se/long.wav", true);
  const unsigned b = Audio::playEffect("se/tap.wav", true);
  Audio::pauseAllEffects();
  EXPECT_TRUE(Audio::effect(a)->paused);
  EXPECT_TRUE(Audio::effect(b)->paused);
  Audio::resumeAllEffects();
  EXPECT_FALSE(Audio::effect(a)->paused);
  EXPECT_FALSE(Audio::effect(b)->paused);
}

TEST_F(AudioTest, EffectsEndByLengthLoopOrStop) {
  struct Case {
    const char* file;
    bool loop;
    double after;
    bool listed;
  } cases[] = {
      {"se/tap.wav", false, 0.49, true},    {"se/tap.wav", false, 0.5, false}, {"se/tap.wav", true, 60, true},
      {"se/odd.mp3", false, 600, true},  // length unknown: until stopped
      {"se/missing.wav", false, 600, true},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty pool and no leftover effects from the one before.
    Audio::reset();
    const unsigned id = Audio::playEffect(c.file, c.loop);
    Clock::advance(c.after);
    EXPECT_EQ(bool(Audio::effect(id)), c.listed) << c.file << " loop=" << c.loop << " after " << c.after;
    // For the case that has already finished this is a no-op; for the others it is what ends them.
    // Either way the id is no longer listed.
    Audio::stopEffect(id);
    EXPECT_FALSE(Audio::effect(id));
  }
}

TEST_F(AudioTest, StopEndsOneEffectAndStopAllEndsEvery) {
  const unsigned a = Audio::playEffect("se/long.wav", true);
  const unsigned b = Audio::playEffect("se/long.wav", true);
  // A plain effect beside two looping ones: stopping the middle one must spare both neighbours,
  // whatever their loop flag.
  const unsigned c = Audio::playEffect("se/tap.wav");
  Audio::stopEffect(b);
  EXPECT_TRUE(Audio::effect(a));
  EXPECT_FALSE(Audio::effect(b));
  EXPECT_TRUE(Audio::effect(c));
  Audio::stopAllEffects();
  EXPECT_TRUE(Audio::effects().empty());
  EXPECT_NE(Audio::playEffect("se/tap.wav"), a) << "ids are not reused after a stop";
}

// Who makes room depends on looping first and age second. A plain effect goes before an older
// looping one; only when every effect loops does the oldest of them go.
TEST_F(AudioTest, AFullPoolDropsTheOldestEffectThatDoesNotLoop) {
  const unsigned looping = Audio::playEffect("se/long.wav", true);
  std::vector<unsigned> ids;
  // Starts at 1 because the looping effect already holds one place. The file has no known length,
  // so the pool stays full however long the test takes.
  for (size_t i = 1; i < Audio::kMaxEffects; ++i) ids.push_back(Audio::playEffect("se/odd.mp3"));
  ASSERT_EQ(Audio::effects().size(), Audio::kMaxEffects);
  const unsigned newest = Audio::playEffect("se/odd.mp3");
  EXPECT_EQ(Audio::effects().size(), Audio::kMaxEffects);
  EXPECT_TRUE(Audio::effect(looping)) << "the looping one stays";
  EXPECT_FALSE(Audio::effect(ids.front())) << "the oldest plain one makes room";
  EXPECT_TRUE(Audio::effect(newest));

  Audio::reset();
  std::vector<unsigned> loops;
  // The <= starts one loop more than the pool holds, so the last play has to displace the first.
  for (size_t i = 0; i <= Audio::kMaxEffects; ++i) loops.push_back(Audio::playEffect("se/tap.wav", true));
  EXPECT_EQ(Audio::effects().size(), Audio::kMaxEffects);
  EXPECT_FALSE(Audio::effect(loops.front())) << "all loop: the oldest goes";
  EXPECT_TRUE(Audio::effect(loops.back()));
}

// Below the range gives 0 and above it gives 1, infinity included. NaN compares false with
// everything, so it needs a defined result of its own, which is full volume.
TEST_F(AudioTest, VolumesAreClampedToTheUnitRange) {
  struct Case {
    float asked;
    float kept;
  } cases[] = {{0.5f, 0.5f},
               {0, 0},
               {1, 1},
               {-0.1f, 0},
               {7, 1},
               {std::numeric_limits<float>::quiet_NaN(), 1},
               {std::numeric_limits<float>::infinity(), 1}};
  for (const Case& c : cases) {
    Audio::setEffectsVolume(c.asked);
    Audio::setMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(Audio::effectsVolume(), c.kept) << c.asked;
    EXPECT_FLOAT_EQ(Audio::musicVolume(), c.kept) << c.asked;
  }
}

// Follows the single track through pause, replacement, stop and release. Unlike an effect it has
// no end by length: an hour passes and the 60 s file still counts as playing.
TEST_F(AudioTest, OneMusicTrackPlaysUntilStopped) {
  EXPECT_FALSE(Audio::isMusicPlaying());
  Audio::pauseMusic();  // nothing playing: nothing to pause
  EXPECT_FALSE(Audio::music().paused);

  Audio::playMusic("bgm/main.ogg");
  EXPECT_TRUE(Audio::isMusicPlaying());
  EXPECT_EQ(Audio::music().path, "bgm/main.ogg");
  EXPECT_EQ(Audio::music().fullPath, temp.file("Published/bgm/main.ogg"));
  EXPECT_TRUE(Audio::music().loop);
  Clock::advance(3600);  // a track longer than its file still plays: music ends only when stopped
  EXPECT_TRUE(Audio::isMusicPlaying());

  Audio::pauseMusic();
  EXPECT_TRUE(Audio::music().paused);
  EXPECT_TRUE(Audio::isMusicPlaying()) << "paused counts as playing";
  // The fixture writes no such file, yet the track changes: the music state follows the call. The
  // pause of the old track is not carried over.
  Audio::playMusic("bgm/other.ogg", false);  // replaces the track, unpaused
  EXPECT_EQ(Audio::music().path, "bgm/other.ogg");
  EXPECT_FALSE(Audio::music().paused);
  EXPECT_FALSE(Audio::music().loop);

  // Without an argument the track stops but its path stays; stopMusic(true) below also clears the
  // path.
  Audio::stopMusic();
  EXPECT_FALSE(Audio::isMusicPlaying());
  EXPECT_EQ(Audio::music().path, "bgm/other.ogg") << "kept unless released";
  // Resume undoes a pause only. The kept path is not enough to start the track again.
  Audio::resumeMusic();
  EXPECT_FALSE(Audio::isMusicPlaying()) << "resume does not restart a stopped track";
  Audio::playMusic("bgm/main.ogg");
  Audio::stopMusic(true);
  EXPECT_FALSE(Audio::isMusicPlaying());
  EXPECT_EQ(Audio::music().path, "");
}

// Checks both directions: stopping the effects leaves the music, and stopping the music leaves an
// effect started in between.
TEST_F(AudioTest, MusicAndEffectsAreIndependent) {
  Audio::playMusic("bgm/main.ogg");
  const unsigned id = Audio::playEffect("se/long.wav", true);
  Audio::stopAllEffects();
  EXPECT_TRUE(Audio::isMusicPlaying());
  const unsigned again = Audio::playEffect("se/long.wav", true);
  Audio::stopMusic(true);
  EXPECT_TRUE(Audio::effect(again));
  EXPECT_NE(id, again);
}

TEST_F(AudioTest, PreloadKeepsTheFileAndUnloadStopsItsEffects) {
  Audio::preloadEffect("se/tap.wav");
  // Nothing can be kept for a missing file, so it does not appear in the list below, which holds
  // full paths and not the names asked for.
  Audio::preloadEffect("se/missing.wav");
  EXPECT_EQ(Audio::preloaded(), std::vector<std::string>{temp.file("Published/se/tap.wav")});
  const unsigned tap = Audio::playEffect("se/tap.wav", true);
  const unsigned other = Audio::playEffect("se/long.wav", true);
  // Takes the file out of the preloaded list and stops the effects that play it, looping ones too.
  // The effect of the other file goes on.
  Audio::unloadEffect("se/tap.wav");
  EXPECT_TRUE(Audio::preloaded().empty());
  EXPECT_FALSE(Audio::effect(tap));
  EXPECT_TRUE(Audio::effect(other));
}

TEST_F(AudioTest, PreloadReadsAChangedFileAgain) {
  Audio::playEffect("se/tap.wav");  // length 0.5 s remembered
  // Same path, new content: 2000 frames at 1000 a second, so 2 s instead of 0.5 s.
  temp.write("Published/se/tap.wav", wavBytes(1000, 1, 8, 2000));
  // Without this fresh read the next play could use the remembered 0.5 s.
  Audio::preloadEffect("se/tap.wav");
  const unsigned id = Audio::playEffect("se/tap.wav");
  EXPECT_DOUBLE_EQ(Audio::effect(id)->duration, 2.0);
}

// A missing file is no error to the caller: the effect is listed under a usable id, and the gap
// shows as an empty full path, a negative duration and a log line.
TEST_F(AudioTest, AMissingFileIsLoggedAndStillGetsAnId) {
  engine::testsupport::LogCapture log;
  const unsigned id = Audio::playEffect("se/nothing.ogg");
  EXPECT_NE(id, Audio::kNoEffect);
  EXPECT_NE(id, Audio::kInvalidEffect);
  ASSERT_TRUE(Audio::effect(id));
  EXPECT_EQ(Audio::effect(id)->fullPath, "");
  // A negative duration means the length is unknown.
  EXPECT_LT(Audio::effect(id)->duration, 0);
  EXPECT_TRUE(log.has("se/nothing.ogg"));
  Audio::playMusic("bgm/nothing.ogg");
  EXPECT_TRUE(log.has("bgm/nothing.ogg"));
  EXPECT_TRUE(Audio::isMusicPlaying()) << "the state follows the calls even without a file";
}

// The record holds calls, not changes: stopEffect 0 does nothing and is still written down, while
// a sink would hear nothing of it. A play also records the id it returned, after the arrow.
TEST_F(AudioTest, CallsAreRecordedInOrder) {
  const unsigned id = Audio::playEffect("se/tap.wav", true);
  Audio::pauseEffect(id);
  Audio::stopEffect(0);
  Audio::playMusic("bgm/main.ogg", false);
  const std::vector<std::string> expected = {"playEffect se/tap.wav loop=1 pitch=1 pan=0 gain=1 -> 1",
                                             "pauseEffect 1", "stopEffect 0",
                                             "playMusic bgm/main.ogg loop=0"};
  EXPECT_EQ(Audio::calls(), expected);
}

// Four threads of 200 plays run at once. Any id given out twice would shrink the set below 800.
TEST_F(AudioTest, IdsStayDistinctAcrossThreads) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<unsigned>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&got, t] {
      // The outer vector has its final size before the threads start and each thread appends only
      // to its own inner one, so the results need no lock.
      for (int i = 0; i < kEach; ++i) got[size_t(t)].push_back(Audio::playEffect("se/odd.mp3"));
    });
  }
  // Joining first makes the reads below happen after every write.
  for (std::thread& thread : threads) thread.join();
  std::set<unsigned> all;
  for (const auto& ids : got) all.insert(ids.begin(), ids.end());
  EXPECT_EQ(all.size(), size_t(kThreads * kEach));
  EXPECT_EQ(all.count(Audio::kNoEffect), 0u);
  // 800 plays of a file without a known length overfill the pool many times, and concurrent
  // displacement must still leave it exactly full.
  EXPECT_EQ(Audio::effects().size(), Audio::kMaxEffects);
}

}  // namespace
}  // namespace audiotest

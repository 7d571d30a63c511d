// Sound: effect ids and the off switch, file names and volume scaling, the five-second automatic stop
// on the monotonic clock (stepped by hand), and the music switch with its replace and stop rules.
#include "Classes/foundation/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/foundation/GameOptions.h"
#include "SceneTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// The tests play effects and music through the single Sound object and compare its list of
// remembered ids with what the audio engine reports. Sound reads its switches and volume from the
// options, so a test steers it by changing those fields, and it measures the gaps between effects
// on a clock the test moves. The Sound object and the engine's state outlive a test, so SetUp has
// to clear both: first the remembered effects, then the engine's record of calls.
class SoundTest : public foundation_test::AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // The lookup finds only files that exist in the temporary tree, so a name outside this list,
    // such as se_not_packaged, counts as missing.
    for (const char* id : {"se_bpop_1", "se_bpop_2", "se_start", "se_soli_move", "bgm_common", "bgm_02"}) {
      folder.write(std::string("Published/android/sound/") + id + ".ogg", "placeholder");  // length unknown
    }
    store.clear();
    ASSERT_TRUE(store.open(folder.file("writable/prefs.plist")));
    // The restart follows the opening of the empty store, and the tests rely on the defaults it
    // gives: effects on, volume 0.5, music off.
    options = GameOptions::restart();
    // Start every test with nothing remembered and the last effect just now.
    sound->playSE("se_start");
    // This works only while effects are on, because stopAllSE does nothing when they are off, so
    // it has to come after the options restart.
    sound->stopAllSE();
    // The reset comes last so that the effect and the stop above leave no entries in calls(),
    // which one test expects to be empty at its start.
    engine::Audio::reset();
  }
  void TearDown() override {
    engine::Audio::reset();
    GameOptions::restart();
    store.clear();
    AssetTest::TearDown();
  }

  // The ids of the effects the engine still holds, in its own order, for comparison with the list
  // Sound keeps.
  static std::vector<unsigned> listed() {
    std::vector<unsigned> ids;
    for (const engine::EffectState& effect : engine::Audio::effects()) ids.push_back(effect.id);
    return ids;
  }
  // Moves the manual clock that AssetTest installs, so a minute's wait takes no real time.
  static void wait(double seconds) { engine::Clock::advance(seconds); }

  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  GameOptions* options = nullptr;
  Sound* sound = Sound::getInstance();
};

TEST_F(SoundTest, OneInstanceForTheWholeRun) {
  EXPECT_EQ(Sound::getInstance(), sound);
}

TEST_F(SoundTest, AnEffectIsPlayedOnceFromItsFileWithTheScaledVolume) {
  const unsigned id = sound->playSE("se_start");
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, Sound::kNotPlayed);
  const auto effect = engine::Audio::effect(id);
  ASSERT_TRUE(effect.has_value());
  // The path is the name Sound asked for, and the full path is where the lookup found it under the
  // Published search folder.
  EXPECT_EQ(effect->path, "android/sound/se_start.ogg");
  EXPECT_EQ(effect->fullPath, folder.file("Published/android/sound/se_start.ogg"));
  EXPECT_FALSE(effect->loop);
  EXPECT_EQ(effect->pitch, 1.0f);
  EXPECT_EQ(effect->pan, 0.0f);
  // The gain stays at 1 because the volume option is applied to the engine's common effects
  // volume, not to the single effect.
  EXPECT_EQ(effect->gain, 1.0f);
  EXPECT_FLOAT_EQ(engine::Audio::effectsVolume(), 0.75f) << "the default volume 0.5 times 1.5";
  EXPECT_EQ(sound->rememberedEffects(), std::vector<unsigned>{id});

  options->volume = 0.4f;
  sound->playSE("se_bpop_2");
  // The next play picks up the changed option: 0.4 times 1.5 is 0.6.
  EXPECT_FLOAT_EQ(engine::Audio::effectsVolume(), 0.6f);
}

TEST(SoundPath, IdsNameFilesUnderTheSoundFolderAndNamesWithADotAreKept) {
  struct Case {
    const char* name;
    const char* path;
  };
  // The case a.b shows that a dot alone keeps a name as it is, whether or not a known file
  // extension follows.
  const Case cases[] = {
      {"se_start", "android/sound/se_start.ogg"},   {"bgm_common", "android/sound/bgm_common.ogg"},
      {"custom/beep.wav", "custom/beep.wav"},       {"a.b", "a.b"},
      {"/abs/path/tone.ogg", "/abs/path/tone.ogg"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sound::soundPath(c.name), c.path) << c.name;
}

TEST_F(SoundTest, AMissingFileIsLoggedAndStillGetsAnId) {
  foundation_test::LogCapture log;
  const unsigned id = sound->playSE("se_not_packaged");
  // The caller cannot tell a missing file from the returned id, since kNotPlayed is what playSE
  // answers when effects are off. Only the log shows it.
  EXPECT_NE(id, Sound::kNotPlayed);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(log.contains("se_not_packaged"));
}

TEST_F(SoundTest, WithEffectsOffNothingIsPlayedStoppedOrRemembered) {
  struct Case {
    const char* what;
    bool soundEnabled;
    float volume;
  };
  const Case cases[] = {
      {"effects switched off", false, 0.5f}, {"volume 0", true, 0.0f}, {"volume below 0", true, -1.0f}};
  for (const Case& c : cases) {
    // The previous case left effects off, so both options are restored before starting the effect
    // that has to survive.
    options->soundEnabled = true;
    options->volume = 0.5f;
    const unsigned playing = sound->playSE("se_soli_move");
    const std::vector<unsigned> remembered = sound->rememberedEffects();
    // Requests to the engine are recorded in calls(), so an unchanged count shows that playSE,
    // stopSE and stopAllSE all returned before reaching it.
    const size_t callsBefore = engine::Audio::calls().size();

    options->soundEnabled = c.soundEnabled;
    options->volume = c.volume;
    EXPECT_EQ(sound->playSE("se_start"), Sound::kNotPlayed) << c.what;
    // The id belongs to an effect that is still playing, so this call would have something to stop
    // if effects were on. Code that switches effects off must therefore stop them first.
    sound->stopSE(playing);
    sound->stopAllSE();
    EXPECT_EQ(engine::Audio::calls().size(), callsBefore) << c.what << ": the engine is not touched";
    EXPECT_EQ(sound->rememberedEffects(), remembered) << c.what;
    EXPECT_TRUE(engine::Audio::effect(playing).has_value()) << c.what << ": the playing effect goes on";

    sound->pauseSE(playing);
    EXPECT_TRUE(engine::Audio::effect(playing)->paused) << c.what << ": pause works whatever the switches";
    sound->resumeSE(playing);
    EXPECT_FALSE(engine::Audio::effect(playing)->paused) << c.what;
  }
}

TEST_F(SoundTest, TheSixthEffectWithinFiveSecondsStopsTheFirst) {
  std::vector<unsigned> ids;
  // The effects start at 0, 0.5, 1, 1.5, 2 and 2.5 s, so the five-second rule never applies. The
  // first is stopped by the count alone, as at most five are remembered.
  for (int i = 0; i < 6; ++i) {
    ids.push_back(sound->playSE("se_bpop_2"));
    wait(0.5);
  }
  EXPECT_EQ(sound->rememberedEffects(), std::vector<unsigned>(ids.begin() + 1, ids.end()));
  EXPECT_FALSE(engine::Audio::effect(ids[0]).has_value()) << "the oldest is stopped";
  EXPECT_EQ(listed(), sound->rememberedEffects());
}

TEST_F(SoundTest, FiveSecondsAreCountedFromThePreviousEffect) {
  struct Case {
    const char* what;
    double gap;
    bool stopsRemembered;
  };
  // The limit is strict: a gap of 5.0 keeps the earlier effects and 5.125 stops them. Both numbers
  // are exact in binary, so rounding does not blur the boundary.
  const Case cases[] = {
      {"exactly five seconds later", 5.0, false},
      {"just over five seconds later", 5.125, true},
      {"a minute later", 60.0, true},
  };
  for (const Case& c : cases) {
    wait(10);
    sound->playSE("se_start");  // stops whatever an earlier case left remembered
    // Four effects 4 s apart: 12 s from the first to the last, but never more than 5 s between two.
    std::vector<unsigned> ids = {sound->playSE("se_bpop_1")};
    // Together with se_start and the first of ids, these three bring the remembered effects to
    // five, the most that are kept without stopping one.
    for (int i = 0; i < 3; ++i) {
      wait(4.0);
      ids.push_back(sound->playSE("se_bpop_2"));
    }
    ASSERT_EQ(std::count_if(ids.begin(), ids.end(),
                            [](unsigned id) { return engine::Audio::effect(id).has_value(); }),
              4)
        << c.what << ": no gap above five seconds yet";

    wait(c.gap);
    // After a gap of exactly 5.0 this is the sixth remembered effect, so the oldest is stopped.
    // That is the se_start from the top of the loop, which is not in ids, so all four ids must
    // still be there.
    const unsigned next = sound->playSE("se_start");
    for (unsigned id : ids) EXPECT_EQ(engine::Audio::effect(id).has_value(), !c.stopsRemembered) << c.what;
    if (c.stopsRemembered) {
      EXPECT_EQ(sound->rememberedEffects(), std::vector<unsigned>{next}) << c.what;
    } else {
      EXPECT_EQ(sound->rememberedEffects().back(), next) << c.what;
    }
  }
}

TEST_F(SoundTest, TheAutomaticStopIgnoresTheWallClock) {
  const unsigned first = sound->playSE("se_bpop_1");
  // Only the wall time moves here, while the monotonic clock stands still. If the gap were taken
  // from the wall time, 3600 s would stop the first effect.
  engine::Clock::setManualWall(engine::Clock::now() + 3600);  // the device clock jumps an hour ahead
  const unsigned second = sound->playSE("se_bpop_2");
  EXPECT_TRUE(engine::Audio::effect(first).has_value());
  // Taken from the shifted time, this lands an hour before the start, so the wall time also runs
  // backwards between two effects.
  engine::Clock::setManualWall(engine::Clock::now() - 7200);  // and two hours back
  const unsigned third = sound->playSE("se_bpop_2");
  EXPECT_EQ(sound->rememberedEffects(), (std::vector<unsigned>{first, second, third}));
}

TEST_F(SoundTest, StopAllStopsEveryEffectAndForgetsThem) {
  sound->playSE("se_bpop_1");
  sound->playSE("se_bpop_2");
  sound->stopAllSE();
  // Sound keeps its ids apart from the engine, so both lists have to be empty.
  EXPECT_TRUE(engine::Audio::effects().empty());
  EXPECT_TRUE(sound->rememberedEffects().empty());
}

TEST_F(SoundTest, MusicPlaysOnlyWhileItsSwitchIsOnAndAgainReplacesIt) {
  sound->playBGM("bgm_common");
  EXPECT_FALSE(sound->isBGMPlaying()) << "music is off at launch";
  EXPECT_TRUE(engine::Audio::calls().empty());

  options->bgmEnabled = true;
  sound->playBGM("bgm_common");
  EXPECT_TRUE(sound->isBGMPlaying());
  EXPECT_EQ(engine::Audio::music().path, "android/sound/bgm_common.ogg");
  EXPECT_TRUE(engine::Audio::music().loop);
  EXPECT_FLOAT_EQ(engine::Audio::musicVolume(), 0.6f) << "the default volume 0.5 times 1.2";

  // The count taken here is the index of the first call that the next playBGM makes.
  const size_t before = engine::Audio::calls().size();
  sound->playBGM("bgm_02");
  EXPECT_EQ(engine::Audio::music().path, "android/sound/bgm_02.ogg");
  const std::vector<std::string> calls = engine::Audio::calls();
  // Guards the index below, which would run past the end if playBGM had made no call.
  ASSERT_GT(calls.size(), before);
  EXPECT_EQ(calls[before].rfind("stopMusic", 0), 0u) << "the old track is stopped first: " << calls[before];

  options->volume = 0.0f;
  // The music switch is still on, so the volume of 0 alone makes Sound drop this request.
  sound->playBGM("bgm_common");
  EXPECT_EQ(engine::Audio::music().path, "android/sound/bgm_02.ogg") << "no volume: nothing changes";
}

TEST_F(SoundTest, StopBGMNeedsTheSwitchOnSoCallersStopBeforeSwitchingOff) {
  options->bgmEnabled = true;
  sound->playBGM("bgm_02");
  options->bgmEnabled = false;
  sound->stopBGM();
  // Clearing the option does not silence the engine, and stopBGM does nothing while the switch is
  // off.
  EXPECT_TRUE(sound->isBGMPlaying()) << "switched off first: the music goes on";

  options->bgmEnabled = true;
  sound->stopBGM();
  EXPECT_FALSE(sound->isBGMPlaying());
}

TEST_F(SoundTest, UpdateBGMVolumeScalesTheOptionsVolume) {
  options->volume = 0.25f;
  sound->updateBGMVolume();
  // The music factor is 1.2, so 0.25 gives 0.3. The volume is set even though the music switch is
  // still off and no track has been started.
  EXPECT_FLOAT_EQ(engine::Audio::musicVolume(), 0.3f);
}

}  // namespace

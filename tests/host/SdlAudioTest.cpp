// Sound through SDL's real audio drivers: an effect the game plays through its Sound class reaches
// the disk driver's output file as non-silent samples of its length; the dummy driver runs the mixer's
// callback; a driver that does not exist leaves the host silent with the reason.
#include "host/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace host {
namespace {

// Polls until `done` holds, for at most ten seconds: the device thread plays in real time.
bool waitFor(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& files = engine::Files::instance();
    files.setAssetRoot(SOLITAIRE_ASSETS_DIR);
    files.setSearchPaths({"Published", "Published-and"});
    files.setResolutionOrder({"resources"});
    ASSERT_TRUE(store.open(temp.file("prefs.plist")));
    GameOptions::restart();
    engine::Audio::reset();
  }
  void TearDown() override {
    engine::Audio::setSink(nullptr);
    engine::Audio::reset();
    store.clear();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  engine::testsupport::TempFolder temp{"sdl-audio"};
  engine::testsupport::FileRootsGuard fileRoots;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(SdlAudioTest, AnEffectTheGamePlaysReachesTheDiskDriversFile) {
  const std::string output = temp.file("disk-audio.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  std::string why;
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(&why);
  ASSERT_NE(audio, nullptr) << why;
  EXPECT_EQ(audio->driver(), "disk");
  const int rate = audio->rate();
  ASSERT_TRUE(waitFor([&] { return audio->callbacks() >= 2; }));  // some silence first

  const unsigned id = Sound::getInstance()->playSE(Constant::SE::OK_S);  // a 0.08 s tone
  ASSERT_NE(id, Sound::kNotPlayed);
  EXPECT_EQ(audio->mixer().voices(), 1u);
  ASSERT_TRUE(waitFor([&] { return audio->mixer().voices() == 0; })) << "the effect never played out";
  const uint64_t played = audio->callbacks();
  ASSERT_TRUE(waitFor([&] { return audio->callbacks() >= played + 2; }));
  audio.reset();  // closes the file

  const std::string bytes = engine::testsupport::readBytes(output);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), size_t(rate) / 10) << "frames written";
  size_t first = samples.size(), last = 0;
  float peak = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    first = std::min(first, i / 2);
    last = i / 2;
    peak = std::max(peak, std::abs(samples[i]));
  }
  ASSERT_LT(first, last) << "no sound in the file";
  EXPECT_GT(first, 0u) << "silence came before the effect";
  // The tone's amplitude 0.25 at the effects volume the options give (0.5 scaled by 1.5).
  EXPECT_NEAR(peak, 0.25f * 0.75f, 0.02f);
  EXPECT_NEAR(double(last - first) / rate, 0.08, 0.005) << "the effect's length";
}

TEST_F(SdlAudioTest, TheDummyDriverRunsTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(&why);
  ASSERT_NE(audio, nullptr) << why;
  EXPECT_EQ(audio->driver(), "dummy");
  ASSERT_TRUE(waitFor([&] { return audio->callbacks() >= 2; }));
  EXPECT_EQ(audio->soundingCallbacks(), 0u);
  engine::Audio::playEffect("android/sound/" + std::string(Constant::SE::SE_MOVE) + ".ogg", true);
  ASSERT_TRUE(waitFor([&] { return audio->soundingCallbacks() >= 2; }));
}

TEST_F(SdlAudioTest, WithoutADeviceTheHostIsSilentAndSaysWhy) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string why;
  EXPECT_EQ(SdlAudio::open(&why), nullptr);
  EXPECT_NE(why.find("SDL audio does not start"), std::string::npos) << why;
  // The engine keeps its state without a sink.
  EXPECT_NE(engine::Audio::playEffect("android/sound/se_start.ogg"), engine::Audio::kNoEffect);
}

}  // namespace
}  // namespace host

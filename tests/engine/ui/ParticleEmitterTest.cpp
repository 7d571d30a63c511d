// Particle emitters on the manual clock: self-removal after duration plus life, pause with the
// node, forever emitters, and what a particle file must hold.
#include "engine/ui/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/resources/Texture.h"

namespace engine {
namespace {

using uitest::LogCapture;
using uitest::UiTest;

// The values are text because they are pasted into the file as they stand. With the defaults,
// emission ends at 0.5 s and the last particle dies at 0.5 + 1.0 = 1.5 s; most times in the tests
// below are chosen around those two moments.
struct FileSettings {
  std::string duration = "0.5";
  std::string maxParticles = "50";
  std::string lifespan = "1.0";
  std::string lifespanVariance = "0";
  std::string texture = "spark.png";
};

std::string particleFile(const FileSettings& s) {
  // The raw string is closed and reopened around each value. Keys left out here, such as the red,
  // green and blue of the finish colour, fall back to the loader's defaults. An angle of 90
  // without gravity sends particles straight up, which keeps their positions easy to predict.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>configName</key><string>test</string>
  <key>duration</key><real>)" +
         s.duration + R"(</real>
  <key>maxParticles</key><integer>)" +
         s.maxParticles + R"(</integer>
  <key>particleLifespan</key><real>)" +
         s.lifespan + R"(</real>
  <key>particleLifespanVariance</key><real>)" +
         s.lifespanVariance + R"(</real>
  <key>angle</key><real>90</real>
  <key>speed</key><real>100</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>0</real>
  <key>emitterType</key><real>0</real>
  <key>startParticleSize</key><real>16</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>sourcePositionx</key><real>0</real>
  <key>sourcePositiony</key><real>0</real>
  <key>textureFileName</key><string>)" +
         s.texture + R"(</string>
</dict>
</plist>
)";
}

class ParticleEmitterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    temp.writePng("spark.png", 8, 8);
    // A node of its own between scene and emitter, so that its child count shows whether the
    // emitter has gone.
    holder = Node::create();
    scene->addChild(holder);
  }
  void TearDown() override {
    holder = nullptr;
    UiTest::TearDown();
  }
  // Writes the file anew on each call, loads it and puts the emitter into the running scene. Tests
  // keep the result in a Ref, because an emitter that removes itself could otherwise be gone
  // before they look at it.
  ParticleEmitter* make(const FileSettings& settings, bool autoRemove) {
    temp.write("effect.plist", particleFile(settings));
    ParticleEmitter* emitter = ParticleEmitter::create("effect.plist");
    // The fatal ASSERT macros need a function that returns void, so the failure is recorded here
    // and null is returned for the caller's own ASSERT.
    EXPECT_NE(emitter, nullptr);
    if (!emitter) return nullptr;
    emitter->setAutoRemoveOnFinish(autoRemove);
    emitter->setPosition(40, 60);
    holder->addChild(emitter, 111);
    return emitter;
  }
  Node* holder = nullptr;
};

TEST_F(ParticleEmitterTest, FiniteEmitterRemovesItselfWhenDurationAndLifeAreOver) {
  Ref<ParticleEmitter> emitter = make(FileSettings{}, true);
  ASSERT_TRUE(emitter);
  run(0.25f);
  EXPECT_TRUE(emitter->isActive());
  EXPECT_GT(emitter->getParticleCount(), 0);
  run(0.3f);  // 0.55 s: the duration is over, the particles live on
  EXPECT_FALSE(emitter->isActive());
  EXPECT_GT(emitter->getParticleCount(), 0);
  EXPECT_EQ(emitter->getParent(), holder);
  run(0.9f);  // 1.45 s: the last particles, born at 0.5 s, live until 1.5 s
  EXPECT_EQ(emitter->getParent(), holder);
  // The clock is now at 1.55 s, just past the end at 1.5 s.
  run(0.1f);
  EXPECT_EQ(emitter->getParent(), nullptr);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  EXPECT_EQ(emitter->getNumberOfRunningActions(), 0);
  EXPECT_TRUE(emitter->isFinished());
}

TEST_F(ParticleEmitterTest, LongestParticleLifeDecidesTheEnd) {
  FileSettings settings;
  // The end must be judged by the longest life: the last possible death is at 0.5 + 1.25 = 1.75 s.
  settings.lifespanVariance = "0.25";  // lives of 0.75…1.25 s
  Ref<ParticleEmitter> emitter = make(settings, true);
  ASSERT_TRUE(emitter);
  // At 1.2 s even the shortest-lived of the last particles, which die at 0.5 + 0.75 = 1.25 s, are
  // still there, so the check does not depend on chance.
  run(1.2f);  // the last particles, born at 0.5 s, live at least until 1.25 s
  EXPECT_EQ(emitter->getParent(), holder);
  run(0.6f);  // 1.8 s: past 0.5 + 1.25
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleEmitterTest, PausedWithItsNode) {
  Ref<ParticleEmitter> emitter = make(FileSettings{}, true);
  ASSERT_TRUE(emitter);
  run(0.2f);
  float elapsed = emitter->getElapsed();
  int count = emitter->getParticleCount();
  emitter->pause();
  // Far longer than the emitter's whole life, so a clock that ran on during the pause would have
  // removed it.
  run(5);
  EXPECT_EQ(emitter->getParent(), holder);
  EXPECT_FLOAT_EQ(emitter->getElapsed(), elapsed);
  EXPECT_EQ(emitter->getParticleCount(), count);
  emitter->resume();
  // The 0.2 s from before the pause count, the 5 s of the pause do not.
  run(1.25f);  // 1.45 s of emitter time
  EXPECT_EQ(emitter->getParent(), holder);
  run(0.1f);
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleEmitterTest, DirectorPauseFreezesItToo) {
  Ref<ParticleEmitter> emitter = make(FileSettings{}, true);
  ASSERT_TRUE(emitter);
  // Paused before the first frame, so the elapsed time must still be exactly 0 after three
  // seconds.
  Runtime::instance().pause();
  run(3);
  EXPECT_FLOAT_EQ(emitter->getElapsed(), 0);
  Runtime::instance().resume();
  run(1.6f);
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleEmitterTest, WaitsUntilItEnters) {
  temp.write("effect.plist", particleFile(FileSettings{}));
  Ref<ParticleEmitter> emitter = ParticleEmitter::create("effect.plist");
  ASSERT_TRUE(emitter);
  emitter->setAutoRemoveOnFinish(true);
  // Twice the emitter's whole life passes while it has no parent; its time must not start until it
  // is added to a running node.
  run(3);
  EXPECT_FLOAT_EQ(emitter->getElapsed(), 0);
  holder->addChild(emitter);
  run(0.5f);
  EXPECT_EQ(emitter->getParent(), holder);
  // 1.6 s after entering, past the end at 1.5 s.
  run(1.1f);
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleEmitterTest, ForeverEmitterNeverRemovesItself) {
  FileSettings settings;
  // A negative duration means that emission never ends by itself, so automatic removal has nothing
  // to wait for.
  settings.duration = "-1";
  Ref<ParticleEmitter> emitter = make(settings, true);
  ASSERT_TRUE(emitter);
  run(30);
  EXPECT_EQ(emitter->getParent(), holder);
  EXPECT_TRUE(emitter->isActive());
  EXPECT_GT(emitter->getParticleCount(), 0);
  // In 30 s the emitter makes far more than 50 particles, yet the number alive at one time must
  // stay within the file's maximum.
  EXPECT_LE(emitter->getParticleCount(), 50);
  emitter->stopSystem();
  // Particles live for 1 s, so those born just before the stop are gone after 1.1 s.
  run(1.1f);
  EXPECT_EQ(emitter->getParent(), nullptr);  // stopped, it finishes like a finite one
}

TEST_F(ParticleEmitterTest, WithoutAutoRemovalAFinishedEmitterStays) {
  Ref<ParticleEmitter> emitter = make(FileSettings{}, false);
  ASSERT_TRUE(emitter);
  run(2);
  EXPECT_EQ(emitter->getParent(), holder);
  EXPECT_TRUE(emitter->isFinished());
  EXPECT_EQ(emitter->getParticleCount(), 0);
  // A finished emitter that stayed in the scene can be started again where it is, without loading
  // or adding it once more.
  emitter->resetSystem();
  run(0.1f);
  EXPECT_TRUE(emitter->isActive());
  EXPECT_GT(emitter->getParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, KeepsTheFilesSettingsAndEmitsAtItsRate) {
  Ref<ParticleEmitter> emitter = make(FileSettings{}, false);
  ASSERT_TRUE(emitter);
  const ParticleSettings& s = emitter->getSettings();
  EXPECT_FLOAT_EQ(s.duration, 0.5f);
  EXPECT_EQ(s.maxParticles, 50);
  EXPECT_EQ(emitter->getTotalParticles(), 50);
  // 50 particles over a life of 1 s give 50 a second, the rate at which births and deaths balance
  // at the maximum.
  EXPECT_FLOAT_EQ(s.emissionRate, 50);  // maxParticles per life
  EXPECT_EQ(s.textureFileName, "spark.png");
  EXPECT_EQ(s.configName, "test");
  EXPECT_EQ(emitter->getFile(), "effect.plist");
  ASSERT_NE(emitter->getTexture(), nullptr);
  EXPECT_EQ(emitter->getTexture()->key(), temp.file("spark.png"));
  EXPECT_EQ(emitter->getLocalZOrder(), 111);
  EXPECT_EQ(emitter->getPosition(), Vec2(40, 60));

  run(0.2f);
  // 0.2 s at 50 a second makes 10, and none has died yet.
  EXPECT_EQ(emitter->getParticleCount(), 10);
  const Particle& first = emitter->particles().front();
  EXPECT_NEAR(first.age, 0.175f, 1e-4f);        // born in the first frame, aged by the seven since
  // 100 × 0.175 = 17.5. The emitter's own position of (40, 60) is not part of the figure, so
  // particle positions are relative to the emitter here.
  EXPECT_NEAR(first.position.y, 17.5f, 1e-3f);  // straight up at 100 points a second
  EXPECT_NEAR(first.position.x, 0, 1e-3f);
  // The size shrinks evenly from 16 to 4 over a life of 1 s: 16 − 12 × 0.175 = 13.9.
  EXPECT_NEAR(first.size, 16 - 12 * 0.175f, 1e-3f);
  EXPECT_NEAR(first.color.r, 255 * (1 - 0.175f), 1);  // red 1 fading to the file's default 0
  // The expected value is about 210.4, and the tolerance of 1 leaves room for rounding to a whole
  // colour step.
  EXPECT_NEAR(first.color.a, 255 * (1 - 0.175f), 1);
}

TEST_F(ParticleEmitterTest, MissingTextureIsLoggedAndTheEmitterStillRuns) {
  FileSettings settings;
  settings.texture = "nowhere.png";
  // The capture has to exist before make(), because the texture is looked up while the emitter is
  // being created.
  LogCapture log;
  Ref<ParticleEmitter> emitter = make(settings, true);
  ASSERT_TRUE(emitter);
  EXPECT_EQ(emitter->getTexture(), nullptr);
  EXPECT_TRUE(log.has("nowhere.png"));
  // Without a picture the timing stays the same: past 1.5 s the emitter removes itself as usual.
  run(1.6f);
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleEmitterTest, MissingOrMalformedFilesGiveNull) {
  struct Case {
    const char* what;
    std::string text;
  };
  FileSettings noParticles;
  noParticles.maxParticles = "0";
  std::string noDuration = particleFile(FileSettings{});
  // Renaming the key leaves the file well-formed and the value in place, so the missing duration
  // is the single thing wrong with it.
  noDuration.replace(noDuration.find("<key>duration</key>"), std::string("<key>duration</key>").size(),
                     "<key>lasting</key>");
  const std::vector<Case> cases = {
      {"not a property list", "this is not xml"},
      {"an array at the root", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
      {"no particles", particleFile(noParticles)},
      {"no duration", noDuration},
  };
  // Each case overwrites the same file, so SCOPED_TRACE is what tells a failing case from the
  // others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp.write("bad.plist", c.text);
    LogCapture log;
    EXPECT_EQ(ParticleEmitter::create("bad.plist"), nullptr);
    EXPECT_TRUE(log.has("bad.plist"));
  }
  LogCapture log;
  // No file of this name is written here, so this covers the missing file; as with the bad ones,
  // the log must name it.
  EXPECT_EQ(ParticleEmitter::create("result.plist"), nullptr);
  EXPECT_TRUE(log.has("result.plist"));
}

}  // namespace
}  // namespace engine

// A particle system made from a particle-designer property list, simulated on the frame clock.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "engine/ui/ParticleSettings.h"

namespace engine {

class Texture;

/// One live particle, in the emitter's space.
struct Particle {
  Vec2 position;
  float age = 0;   // seconds since it was emitted
  float life = 0;  // seconds it lives
  float size = 0;
  float rotation = 0;  // degrees
  Color4B color;
};

/// Emits particles for the file's duration (forever when it is negative) and ages them; the
/// renderer draws particles(). The simulation is a per-frame selector, so it follows the frame
/// clock, waits until the node enters and stops while the node is paused.
///
/// A finite emitter is finished once its duration is over and its last particle has died; set to
/// remove itself on finish, it then removes itself from its parent with clean-up.
/// Variances come from a generator with a fixed seed, so a run is the same every time.
class ParticleEmitter : public Node {
 public:
  /// From a ".plist" particle file (name resolved through Files). Null with a log line when the
  /// file is missing or malformed. A texture that does not load is logged; the emitter still works.
  static ParticleEmitter* create(const std::string& plistFile);
  /// An emitter from settings already read (textureFileName is looked up through Files).
  static ParticleEmitter* createWithSettings(const ParticleSettings& settings);
  /// An emitter that emits nothing and is finished at once.
  static ParticleEmitter* create();
  ParticleEmitter();
  ~ParticleEmitter() override;
  bool init() override;
  bool init(const std::string& plistFile);
  bool initWithSettings(const ParticleSettings& settings, const std::string& folder = "");

  const ParticleSettings& getSettings() const { return mSettings; }
  /// The file the emitter was made from ("" when made from settings).
  const std::string& getFile() const { return mFile; }
  Texture* getTexture() const { return mTexture; }
  float getDuration() const { return mSettings.duration; }
  int getTotalParticles() const { return mSettings.maxParticles; }

  bool isAutoRemoveOnFinish() const { return mAutoRemove; }
  void setAutoRemoveOnFinish(bool autoRemove) { mAutoRemove = autoRemove; }

  /// True while the emitter emits. NOTE: hides Node::isActive (running and not paused); ask
  /// through a Node pointer for that.
  bool isActive() const { return mEmitting; }
  /// True once the emitter stopped and its last particle died.
  bool isFinished() const { return !mEmitting && mParticles.empty(); }
  /// Seconds the emitter has been simulated since it started.
  float getElapsed() const { return mElapsed; }
  int getParticleCount() const { return int(mParticles.size()); }
  const std::vector<Particle>& particles() const { return mParticles; }

  /// Stops emitting; the live particles run out.
  void stopSystem();
  /// Starts again from no particles and time 0.
  void resetSystem();
  /// Advances the simulation by dt seconds (the per-frame selector calls it).
  void update(float dt);

  void onEnter() override;

 private:
  // What a particle was given at birth; its state at any age follows from it.
  struct Motion {
    Vec2 start;
    Vec2 velocity;
    float angle = 0, radius = 0, radiusDelta = 0, turn = 0;
    float startSize = 0, sizeDelta = 0, startSpin = 0, spinDelta = 0;
    ParticleColor startColor, colorDelta;
  };

  void emit(float dt);
  void spawn();
  void age(float dt);
  void place(Particle& particle, const Motion& motion) const;
  void finish();
  void scheduleUpdate();
  float vary(float value, float variance);

  ParticleSettings mSettings;
  std::string mFile;
  Ref<Texture> mTexture;
  bool mAutoRemove = false;
  bool mEmitting = false;
  float mElapsed = 0;
  float mEmitCounter = 0;
  std::vector<Particle> mParticles;
  std::vector<Motion> mMotions;  // by particle
  std::minstd_rand mRandom;
};

}  // namespace engine

// Particle emitters: loading a particle file, emitting at the file's rate, ageing, finishing.
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"
#include "engine/storage/Plist.h"

namespace engine {

namespace {

constexpr const char* kTag = "ParticleEmitter";
constexpr const char* kUpdateKey = "ParticleEmitter.update";
constexpr unsigned kSeed = 20240601;
// Frames of 0.025 s add up to a second with rounding error; a particle due to die now does.
constexpr float kAgeTolerance = 1e-4f;
constexpr float kPi = 3.14159265358979f;

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string texturePath(const std::string& name, const std::string& folder) {
  if (name.empty()) return "";
  if (name[0] != '/' && !folder.empty()) {
    std::string beside = folder + "/" + name;
    if (Files::instance().isFile(beside)) return beside;
  }
  return Files::instance().fullPath(name);
}

uint8_t toByte(float part) {
  return uint8_t(std::lround(std::clamp(part, 0.0f, 1.0f) * 255));
}

float radians(float degrees) {
  return degrees * kPi / 180;
}

}  // namespace

ParticleEmitter::ParticleEmitter() = default;
ParticleEmitter::~ParticleEmitter() = default;

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
  return createAutoreleased<ParticleEmitter>(plistFile);
}

ParticleEmitter* ParticleEmitter::createWithSettings(const ParticleSettings& settings) {
  auto* emitter = new ParticleEmitter();
  if (!emitter->initWithSettings(settings)) {
    delete emitter;
    return nullptr;
  }
  emitter->autorelease();
  return emitter;
}

ParticleEmitter* ParticleEmitter::create() {
  return createAutoreleased<ParticleEmitter>();
}

bool ParticleEmitter::init() {
  if (!Node::init()) return false;
  mSettings = ParticleSettings();
  mSettings.duration = 0;
  mEmitting = false;
  return true;
}

bool ParticleEmitter::init(const std::string& plistFile) {
  std::string path = Files::instance().fullPath(plistFile);
  if (path.empty()) {
    log(LogPriority::Error, kTag, "particle file " + plistFile + " not found");
    return false;
  }
  std::string error;
  std::optional<Var> root = Plist::parse(Files::instance().readAll(path), &error);
  std::optional<ParticleSettings> settings = root ? readParticleSettings(*root, &error) : std::nullopt;
  if (!settings) {
    log(LogPriority::Error, kTag, "particle file " + plistFile + " is malformed: " + error);
    return false;
  }
  mFile = plistFile;
  return initWithSettings(*settings, folderOf(path));
}

bool ParticleEmitter::initWithSettings(const ParticleSettings& settings, const std::string& folder) {
  if (!Node::init()) return false;
  mSettings = settings;
  setPosition(settings.sourcePosition);
  if (!settings.textureFileName.empty()) {
    std::string path = texturePath(settings.textureFileName, folder);
    mTexture = path.empty() ? nullptr : TextureStore::instance().add(path);
    if (!mTexture) {
      log(LogPriority::Warn, kTag, "particle texture " + settings.textureFileName + " did not load");
    }
  }
  resetSystem();
  return true;
}

// --- Running ------------------------------------------------------------------------------

void ParticleEmitter::onEnter() {
  Node::onEnter();
  if (!isFinished()) scheduleUpdate();
}

void ParticleEmitter::scheduleUpdate() {
  if (isScheduled(kUpdateKey)) return;
  schedule(
      kUpdateKey, [this](float dt) { update(dt); }, 0);
}

void ParticleEmitter::stopSystem() {
  mEmitting = false;
  mEmitCounter = 0;
}

void ParticleEmitter::resetSystem() {
  mEmitting = true;
  mElapsed = 0;
  mEmitCounter = 0;
  mParticles.clear();
  mMotions.clear();
  mRandom.seed(kSeed);
  scheduleUpdate();
}

void ParticleEmitter::update(float dt) {
  if (isFinished()) return;
  Ref<ParticleEmitter> self(this);  // finishing may remove the emitter from its parent
  dt = std::max(0.0f, dt);
  age(dt);
  if (mEmitting) {
    float emitTime = dt;
    if (mSettings.duration >= 0) emitTime = std::clamp(mSettings.duration - mElapsed, 0.0f, dt);
    emit(emitTime);
  }
  mElapsed += dt;
  if (mEmitting && mSettings.duration >= 0 && mElapsed + kAgeTolerance >= mSettings.duration) stopSystem();
  if (isFinished()) finish();
}

void ParticleEmitter::finish() {
  unschedule(kUpdateKey);
  if (mAutoRemove && getParent()) removeFromParentAndCleanup(true);
}

// --- Particles ----------------------------------------------------------------------------

float ParticleEmitter::vary(float value, float variance) {
  if (variance == 0) return value;
  float unit = float(mRandom() - mRandom.min()) / float(mRandom.max() - mRandom.min());
  return value + variance * (unit * 2 - 1);
}

void ParticleEmitter::emit(float dt) {
  if (int(mParticles.size()) >= mSettings.maxParticles) {
    mEmitCounter = 0;
    return;
  }
  mEmitCounter += mSettings.emissionRate * dt;
  while (mEmitCounter >= 1 && int(mParticles.size()) < mSettings.maxParticles) {
    spawn();
    mEmitCounter -= 1;
  }
}

void ParticleEmitter::spawn() {
  const ParticleSettings& s = mSettings;
  Particle particle;
  particle.life = std::max(0.0f, vary(s.lifespan, s.lifespanVariance));
  float life = std::max(particle.life, 1e-6f);
  Motion m;
  m.start = Vec2(vary(0, s.sourcePositionVariance.x), vary(0, s.sourcePositionVariance.y));
  m.angle = vary(s.angle, s.angleVariance);
  float speed = vary(s.speed, s.speedVariance);
  m.velocity = Vec2(std::cos(radians(m.angle)), std::sin(radians(m.angle))) * speed;
  m.radius = vary(s.maxRadius, s.maxRadiusVariance);
  m.radiusDelta = (s.minRadius - m.radius) / life;
  m.turn = vary(s.rotatePerSecond, s.rotatePerSecondVariance);
  m.startSize = std::max(0.0f, vary(s.startSize, s.startSizeVariance));
  float finishSize =
      s.finishSize < 0 ? m.startSize : std::max(0.0f, vary(s.finishSize, s.finishSizeVariance));
  m.sizeDelta = (finishSize - m.startSize) / life;
  m.startSpin = vary(s.startSpin, s.startSpinVariance);
  m.spinDelta = (vary(s.finishSpin, s.finishSpinVariance) - m.startSpin) / life;
  auto part = [this](float value, float variance) { return std::clamp(vary(value, variance), 0.0f, 1.0f); };
  m.startColor = {part(s.startColor.r, s.startColorVariance.r), part(s.startColor.g, s.startColorVariance.g),
                  part(s.startColor.b, s.startColorVariance.b), part(s.startColor.a, s.startColorVariance.a)};
  ParticleColor end{
      part(s.finishColor.r, s.finishColorVariance.r), part(s.finishColor.g, s.finishColorVariance.g),
      part(s.finishColor.b, s.finishColorVariance.b), part(s.finishColor.a, s.finishColorVariance.a)};
  m.colorDelta = {(end.r - m.startColor.r) / life, (end.g - m.startColor.g) / life,
                  (end.b - m.startColor.b) / life, (end.a - m.startColor.a) / life};
  place(particle, m);
  mParticles.push_back(particle);
  mMotions.push_back(m);
}

void ParticleEmitter::age(float dt) {
  size_t kept = 0;
  for (size_t i = 0; i < mParticles.size(); ++i) {
    Particle& p = mParticles[i];
    p.age += dt;
    if (p.age + kAgeTolerance >= p.life) continue;
    place(p, mMotions[i]);
    mParticles[kept] = p;
    mMotions[kept] = mMotions[i];
    ++kept;
  }
  mParticles.resize(kept);
  mMotions.resize(kept);
}

void ParticleEmitter::place(Particle& p, const Motion& m) const {
  float t = p.age;
  switch (mSettings.kind) {
    case EmitterKind::Gravity:
      p.position = m.start + m.velocity * t + mSettings.gravity * (0.5f * t * t);
      break;
    case EmitterKind::Radius: {
      float angle = radians(m.angle + m.turn * t);
      float radius = m.radius + m.radiusDelta * t;
      p.position = m.start + Vec2(std::cos(angle), std::sin(angle)) * radius;
      break;
    }
  }
  p.size = std::max(0.0f, m.startSize + m.sizeDelta * t);
  p.rotation = m.startSpin + m.spinDelta * t;
  p.color = Color4B(toByte(m.startColor.r + m.colorDelta.r * t), toByte(m.startColor.g + m.colorDelta.g * t),
                    toByte(m.startColor.b + m.colorDelta.b * t), toByte(m.startColor.a + m.colorDelta.a * t));
}

}  // namespace engine

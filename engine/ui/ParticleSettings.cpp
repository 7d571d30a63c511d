// Reading particle-designer keys: numbers as any plist number or numeric string, colours by part.
#include "engine/ui/ParticleSettings.h"

#include <algorithm>

namespace engine {

namespace {

// Turns a parsed particle dictionary into a ParticleSettings value. readParticleSettings is the
// way in: checkShape first rejects a root that cannot be used, then the emission fields are worked
// out in place, and readMotion and readLook fill the rest of the same struct. Those two write
// separate fields, so their order is free. The small helpers read through lookup, and a null value
// becomes the fallback, 0 unless the caller passes another.
float number(const VarMap& map, const std::string& key, float fallback = 0) {
  const Var& value = lookup(map, key);
  return value.isNull() ? fallback : value.asFloat();
}

// Appends the part's name to the prefix, so "gravity" reads "gravityx" and "gravityy". A missing
// part is 0 on its own and does not affect the other.
Vec2 pair(const VarMap& map, const std::string& prefix) {
  return Vec2(number(map, prefix + "x"), number(map, prefix + "y"));
}

ParticleColor color(const VarMap& map, const std::string& prefix) {
  return ParticleColor{number(map, prefix + "Red"), number(map, prefix + "Green"),
                       number(map, prefix + "Blue"), number(map, prefix + "Alpha")};
}

// Returns false in every case so that a check can report and leave in one statement; a null error
// only drops the reason.
bool fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

bool checkShape(const Var& root, std::string* error) {
  // The type test has to come before asMap, as the later checks look keys up in the map.
  if (root.type() != Var::Type::Map) return fail(error, "the file is not a dictionary");
  const VarMap& map = root.asMap();
  if (lookup(map, "duration").isNull()) return fail(error, "no duration");
  if (lookup(map, "maxParticles").asInt() <= 0) return fail(error, "maxParticles is missing or not positive");
  return true;
}

void readMotion(const VarMap& map, ParticleSettings& s) {
  // Only the value 1 selects Radius; every other number means Gravity.
  s.kind = lookup(map, "emitterType").asInt() == 1 ? EmitterKind::Radius : EmitterKind::Gravity;
  s.angle = number(map, "angle");
  s.angleVariance = number(map, "angleVariance");
  s.speed = number(map, "speed");
  s.speedVariance = number(map, "speedVariance");
  s.gravity = pair(map, "gravity");
  s.sourcePosition = pair(map, "sourcePosition");
  s.sourcePositionVariance = pair(map, "sourcePositionVariance");
  s.radialAcceleration = number(map, "radialAcceleration");
  // The two acceleration variances use the shorter "Accel" in their keys, unlike the fields. A
  // misspelt key raises no error, it just reads as 0.
  s.radialAccelerationVariance = number(map, "radialAccelVariance");
  s.tangentialAcceleration = number(map, "tangentialAcceleration");
  s.tangentialAccelerationVariance = number(map, "tangentialAccelVariance");
  s.maxRadius = number(map, "maxRadius");
  s.maxRadiusVariance = number(map, "maxRadiusVariance");
  s.minRadius = number(map, "minRadius");
  s.rotatePerSecond = number(map, "rotatePerSecond");
  s.rotatePerSecondVariance = number(map, "rotatePerSecondVariance");
}

void readLook(const VarMap& map, ParticleSettings& s) {
  s.startSize = number(map, "startParticleSize");
  s.startSizeVariance = number(map, "startParticleSizeVariance");
  // Falls back to -1 rather than 0, so a file without a finish size stays distinct from one that
  // gives 0.
  s.finishSize = number(map, "finishParticleSize", -1);
  s.finishSizeVariance = number(map, "finishParticleSizeVariance");
  s.startSpin = number(map, "rotationStart");
  s.startSpinVariance = number(map, "rotationStartVariance");
  s.finishSpin = number(map, "rotationEnd");
  s.finishSpinVariance = number(map, "rotationEndVariance");
  s.startColor = color(map, "startColor");
  s.startColorVariance = color(map, "startColorVariance");
  s.finishColor = color(map, "finishColor");
  s.finishColorVariance = color(map, "finishColorVariance");
  s.blendSource = int(number(map, "blendFuncSource", 1));
  s.blendDestination = int(number(map, "blendFuncDestination", 771));
  s.textureFileName = lookup(map, "textureFileName").asString();
  s.configName = lookup(map, "configName").asString();
}

}  // namespace

std::optional<ParticleSettings> readParticleSettings(const Var& root, std::string* error) {
  if (!checkShape(root, error)) return std::nullopt;
  const VarMap& map = root.asMap();
  ParticleSettings s;
  s.duration = number(map, "duration");
  s.maxParticles = lookup(map, "maxParticles").asInt();
  s.lifespan = std::max(0.0f, number(map, "particleLifespan"));
  s.lifespanVariance = std::max(0.0f, number(map, "particleLifespanVariance"));
  float rate = number(map, "emissionRate");
  // Uses the lifespan already clamped above, and only when positive, so nothing is divided by
  // zero: 100 particles living 2 seconds give 50 per second. With a lifespan of 0 the rate stays
  // as read and the next line raises a negative one to 0.
  if (rate <= 0 && s.lifespan > 0) rate = float(s.maxParticles) / s.lifespan;
  s.emissionRate = std::max(0.0f, rate);
  readMotion(map, s);
  readLook(map, s);
  return s;
}

}  // namespace engine

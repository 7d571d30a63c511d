// The emitter settings of a particle-designer property list, read into plain values.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

/// A colour with 0…1 parts, as particle files give them.
struct ParticleColor {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ParticleColor&) const = default;
};

/// How particles move: away from the source under gravity, or round it.
enum class EmitterKind { Gravity, Radius };

/// Everything a particle file says, with the file's defaults for keys it leaves out.
struct ParticleSettings {
  /// Seconds the emitter emits; negative: forever.
  float duration = -1;
  int maxParticles = 0;
  /// Particles per second; maxParticles / lifespan when the file gives none.
  float emissionRate = 0;
  float lifespan = 0, lifespanVariance = 0;
  EmitterKind kind = EmitterKind::Gravity;
  float angle = 0, angleVariance = 0;  // degrees
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  Vec2 sourcePosition, sourcePositionVariance;
  float startSize = 0, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
  float startSpin = 0, startSpinVariance = 0, finishSpin = 0, finishSpinVariance = 0;
  ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  int blendSource = 1, blendDestination = 771;  // one, one minus source alpha
  std::string textureFileName;
  std::string configName;
};

/// Reads the settings of a parsed particle file. Malformed (not a dictionary, no positive
/// "maxParticles", no "duration") → nullopt with the reason in *error.
std::optional<ParticleSettings> readParticleSettings(const Var& root, std::string* error = nullptr);

}  // namespace engine

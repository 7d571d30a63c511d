// The splash screen: an invisible layer over "Splash.ccbi" whose only job is to hand over to the top
// screen half a second after launch.
#pragma once

#include "engine/scene/Node.h"

class SplashScene : public engine::Layer {
 public:
  /// Seconds the splash stays before the top screen replaces it.
  static constexpr float kSeconds = 0.5f;

  /// The splash scene: the layout "Splash.ccbi" with the splash layer added on top. Without the
  /// layout file (logged) an empty scene stands in, so the hand-over still happens.
  static engine::Scene* createScene();
  static SplashScene* create();

  /// Layer set-up, then onTimeout once, kSeconds later.
  bool init() override;
  /// Replaces the splash by the top screen.
  void onTimeout(float dt);
};

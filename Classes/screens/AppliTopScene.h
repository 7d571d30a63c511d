// The top screen that launches play. Only its entry exists so far: the launch decision, the
// buttons and "AppliTop.ccbi" come with the launcher screens.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class AppliTopScene : public MyBaseScene {
 public:
  /// A new scene whose last child is the top screen layer. The layer is still empty: it says so in
  /// the log, and whoever hosts the app can see that the top screen was reached.
  static engine::Scene* createScene();
  static AppliTopScene* create();
};

// The result screen. Only what the app shell asks of it exists so far.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class PlayResultScene : public MyBaseScene {
 public:
  /// Sends the screen name "Result".
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
};

// The information web screen. Only what the app shell asks of it exists so far.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class InfoScene : public MyBaseScene {
 public:
  static InfoScene* create();
  /// Sends the screen name "Info".
  void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
};

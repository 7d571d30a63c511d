// The deal chooser. Only what the app shell asks of it exists so far.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class SelectDealScene : public MyBaseScene {
 public:
  /// Sends the screen name "SelectDeal".
  static void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
};

// The help and rules web screen. Only what the app shell asks of it exists so far.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class HelpScene : public MyBaseScene {
 public:
  static HelpScene* create();
  /// Sends "Rule" when the screen shows a rule page, else "Help" (its analyticsScreenName).
  void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  /// The screen was opened with a rule page.
  bool mRulePage = false;
};

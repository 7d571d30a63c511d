// The campaign screen. Only what the app shell and the toolkit ask of it exists so far.
#pragma once

#include "Classes/foundation/MyBaseScene.h"

class CampaignScene : public MyBaseScene {
 public:
  /// A new campaign screen ready for MyHelpers::replaceScene. Its page is not built yet: the
  /// scene holds an empty campaign layer.
  static engine::Scene* createScene();
  static CampaignScene* create();
  /// Sends the screen name "Campaign".
  void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
};

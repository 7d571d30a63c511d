// The help and rules web screen: a native web view over the frame of "Help.ccbi", and the commands
// its pages may send through their links.
#pragma once

#include <string>

#include "Classes/menus/WebViewScreen.h"

class HelpScene : public WebViewSceneOf<HelpScene> {
 public:
  /// The screen on its scene, page opening: the help page when url is empty, else that page
  /// (a rules page). `pushed` says how the opener enters it, and so how it leaves.
  static engine::Scene* createScene(const std::string& url, bool pushed);
  static HelpScene* create();
  HelpScene() { mSpinnerSprites = true; }
  ~HelpScene() override;

  /// Opens the page in the web view over "webParent".
  void onLoad() override;
  bool isExistNativeView() override { return true; }
  /// "Rule" when the screen shows a rule page, else "Help".
  std::string analyticsScreenName() const override;

  /// What a followed link asks for, on the game thread.
  void perform(const weblinks::Decision& decision) override;

  /// The page address given by the opener; empty means the help page.
  std::string url;
  /// The screen was opened with a rule page.
  bool mRulePage = false;
};

// The app-information screen: version, store and web-site buttons, a review button, and the
// information page in a native web view whose links all open outside.
#pragma once

#include <string>

#include "Classes/menus/WebViewScreen.h"

namespace engine {
class TextLabel;
}

class InfoScene : public WebViewSceneOf<InfoScene> {
 public:
  /// The screen on its scene, page opening; `pushed` says how it leaves.
  static engine::Scene* createScene(bool pushed);
  static InfoScene* create();
  ~InfoScene() override;

  void onLoad() override;
  bool isExistNativeView() override { return true; }

  void onClickAppStore();
  void onClickWebSite();
  void onClickLogo();
  /// Guarded: the platform's support-or-review dialog.
  void onClickReview();
  /// Pops the scene.
  void menuCloseCallback();
  /// "Info".
  std::string analyticsScreenName() const override;
  /// What a followed link asks for, on the game thread.
  void perform(const weblinks::Decision& decision) override;

  engine::TextLabel* versionLabel = nullptr;

 protected:
  engine::ControlHandler resolveOwnControl(const std::string& name) override;
  bool bindOwnMember(const std::string& name, engine::Node* node) override;
};

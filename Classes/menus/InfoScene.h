// The app-information screen: version, store and web-site buttons, a review button, and the
// information page in a native web view whose links all open outside.
#pragma once

#include <memory>
#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/menus/WebLinks.h"
#include "engine/layout/Binding.h"

namespace engine {
class TextLabel;
}

class InfoScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The screen on its scene, page opening; `pushed` says how it leaves.
  static engine::Scene* createScene(bool pushed);
  static InfoScene* create();
  ~InfoScene() override;

  void onLoad();
  void onExit() override;
  void onBackKey() override;
  bool isExistNativeView() override { return true; }
  void createAd() override;

  void onClickClose();
  void onClickAppStore();
  void onClickWebSite();
  void onClickLogo();
  /// Guarded: the platform's support-or-review dialog.
  void onClickReview();
  /// Pops the scene.
  void menuCloseCallback();
  /// Sends the screen name "Info".
  void sendScreenAnalyze();
  std::string analyticsScreenName() const override;
  /// What a followed link asks for, on the game thread.
  void perform(const weblinks::Decision& decision);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  static InfoScene* sInstance;

  engine::TextLabel* versionLabel = nullptr;
  engine::Node* webParent = nullptr;
  engine::Node* adParent = nullptr;
  engine::Node* backgroundParent = nullptr;
  engine::Node* loading = nullptr;
  engine::Node* loadingBack = nullptr;
  bool pushed = false;
  unsigned long webViewId = 0;

 private:
  void hideSpinner();
  std::shared_ptr<weblinks::ViewState> mViewState;
};

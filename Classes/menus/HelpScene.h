// The help and rules web screen: a native web view over the frame of "Help.ccbi", and the commands
// its pages may send through their links.
#pragma once

#include <memory>
#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/menus/WebLinks.h"
#include "engine/layout/Binding.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class HelpScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The screen on its scene, page opening: the help page when url is empty, else that page
  /// (a rules page). `pushed` says how the opener enters it, and so how it leaves.
  static engine::Scene* createScene(const std::string& url, bool pushed);
  static HelpScene* create();
  ~HelpScene() override;

  /// Opens the page in the web view over "webParent".
  void onLoad();
  /// Leaving the running scene: the web view and both of its callback slots go.
  void onExit() override;
  void onBackKey() override;
  bool isExistNativeView() override { return true; }
  void createAd() override;

  /// OK sound, then back: popped when pushed, else a new play screen.
  void onClickClose();
  /// Sends "Rule" when the screen shows a rule page, else "Help" (its analyticsScreenName).
  void sendScreenAnalyze();
  std::string analyticsScreenName() const override;

  /// What a followed link asks for, on the game thread.
  void perform(const weblinks::Decision& decision);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  /// The screen on show; null when none.
  static HelpScene* sInstance;

  bool pushed = false;
  engine::Node* webParent = nullptr;
  engine::Node* adParent = nullptr;
  engine::Node* backgroundParent = nullptr;
  engine::Sprite* title = nullptr;
  engine::Sprite* loading = nullptr;
  engine::Sprite* loadingBack = nullptr;
  std::string url;
  unsigned long webViewId = 0;
  /// The screen was opened with a rule page.
  bool mRulePage = false;

 private:
  /// Back the way the opener came, without a sound.
  void leave();
  void hideSpinner();
  std::shared_ptr<weblinks::ViewState> mViewState;
};

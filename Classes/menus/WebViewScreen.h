// What the help, information and campaign screens share: the members of their frames, the page in a
// native web view over "webParent", the spinner until the page has loaded, the banner place, the
// tiled background, closing the view when the screen leaves, and the way back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/menus/WebLinks.h"
#include "engine/layout/Binding.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace webscreen {

/// "ja" on a Japanese device, else "en".
std::string languageCode();
/// "%s" of the pattern replaced by languageCode().
std::string withLanguage(const std::string& pattern);

}  // namespace webscreen

/// The base of the three web-view screens. Each screen keeps what is its own: its address, its
/// link commands, its buttons and members beyond the shared ones.
class WebViewScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// Opens the page, with the screen's own steps around it.
  virtual void onLoad() = 0;
  /// Leaving the running scene: the base screen's step, then the view and both of its slots go.
  void onExit() override;
  /// The same as the close button.
  void onBackKey() override;
  /// The banner moved to "adParent", or created there.
  void createAd() override;
  /// OK sound, then back the way the opener came.
  virtual void onClickClose();
  /// Reports the screen's analyticsScreenName.
  void sendScreenAnalyze();
  /// What a followed link asks for, on the game thread.
  virtual void perform(const weblinks::Decision& decision) = 0;

  /// "onClickClose", then the screen's own handlers.
  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) final;
  /// The shared members, then the screen's own.
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) final;

  /// True when the opener pushed the screen on the scene stack; false when it replaced the scene.
  bool pushed = false;
  engine::Node* webParent = nullptr;
  engine::Node* adParent = nullptr;
  engine::Node* backgroundParent = nullptr;
  engine::Sprite* title = nullptr;
  engine::Node* loading = nullptr;
  engine::Node* loadingBack = nullptr;
  /// The id the platform gave the view; 0 when it made none.
  unsigned long webViewId = 0;

 protected:
  /// Where a screen's page differs from the help screen's.
  struct Page {
    std::string address;
    weblinks::Context context;
    weblinks::ViewState::Decider decider = nullptr;
    /// With banners off, the web area also takes the banner's place.
    bool growOverBanner = true;
    /// The view's size: the bounding box of "webParent" (its scale counted), else its content size.
    bool boundingBoxSize = false;
    /// The view's own background made clear.
    bool clearBackground = true;
  };

  /// Builds `file` as a new scene whose bindings `screen` owns, localised, with the screen as its
  /// last child, and loads the screen. Null when the file cannot be built.
  static engine::Scene* sceneOf(WebViewScene* screen, const char* file);
  /// Starts the spinner and opens the page over "webParent"; then the analytics and background.
  void openPage(Page page);
  /// Back the way the opener came, without a sound: popped when pushed, else a new play screen.
  void leaveBack();

  /// The screen's own handlers beyond "onClickClose"; none by default.
  virtual engine::ControlHandler resolveOwnControl(const std::string& name);
  /// The screen's own members beyond the shared ones; none by default.
  virtual bool bindOwnMember(const std::string& name, engine::Node* node);
  /// Whether this screen is still the one its class's live pointer designates, tested without
  /// touching the screen (a late callback may outlive it).
  virtual std::function<bool()> liveCheck() = 0;
  /// Clears the class's live pointer when it designates this screen.
  virtual void forget() = 0;

  /// The help screen's layout binds its spinner as sprites; a node of another kind is logged.
  bool mSpinnerSprites = false;

 private:
  void hideSpinner();
  std::shared_ptr<weblinks::ViewState> mViewState;
};

/// Gives each web-view screen its own live pointer `sInstance`, set while its page is open.
template <class Screen>
class WebViewSceneOf : public WebViewScene {
 public:
  /// The screen on show; null when none.
  static inline Screen* sInstance = nullptr;

 protected:
  void markShown() { sInstance = static_cast<Screen*>(this); }
  void forget() override {
    if (sInstance == static_cast<Screen*>(this)) sInstance = nullptr;
  }
  std::function<bool()> liveCheck() override {
    Screen* self = static_cast<Screen*>(this);
    return [self] { return sInstance == self; };
  }
};

// The tutorial: two full-screen pictures that explain the game. Each tap on its one button shows
// the next picture; after the last one a new top screen takes over and carries the first run on.
#pragma once

#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
}  // namespace engine

class TutorialScene : public MyBaseScene, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// A new tutorial scene from "Tutorial.ccbi", on its first picture; callers replace the running
  /// scene with it.
  static engine::Scene* createScene();
  /// The same layer holding the layout as a node, for use inside another scene.
  static TutorialScene* createLayer();
  /// The one call the help page's link uses: shows the tutorial in place of the whole scene stack.
  static void show();
  /// The tutorial layer of a scene made by createScene, else null.
  static TutorialScene* layerOf(engine::Scene* scene);

  /// Takes every advert of the screen away, the banner too.
  void onLoad();
  /// "tutorial%d_%s.plist" of the page shown and the language code.
  std::string getPageTextureFrameName() const;
  void releasePageTexture();
  /// Shows picture mPage from its per-language sheet.
  void changePageTexture();
  /// The next picture, or after the last one a new top screen.
  void onClickClose(engine::Object* sender, engine::ButtonEvent event);

  /// The tutorial shows no adverts.
  void createAd() override {}
  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::Node* adParent = nullptr;
  engine::Sprite* background1 = nullptr;
  engine::Sprite* background2 = nullptr;
  int mPageCount = 2;
  int mPage = 1;
};

// The tutorial. Its first picture is the layout's own art; every later one comes from a sprite
// sheet per page and language, loaded when the page is shown.
#include "TutorialScene.h"

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/AppliTopScene.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"

namespace {
// Builds the tutorial screen from a layout and moves through its pages as its button is tapped.
// The layer is handed to the layout reader as the owner that resolves handlers and binds members,
// so it is created before the layout is read. mPage counts from 1 and picks the sheet and frame
// names; after page mPageCount a top screen takes over. createScene gives a whole scene,
// createLayer a layer for use inside another one, and show replaces the running stack.
constexpr const char* kTag = "TutorialScene";
constexpr const char* kLayout = "Tutorial.ccbi";
}  // namespace

engine::Scene* TutorialScene::createScene() {
  auto* layer = engine::createAutoreleased<TutorialScene>();
  if (layer == nullptr) return nullptr;
  MyHelpers::removeUnusedSpriteFrame();
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayout, layer);
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "Tutorial.ccbi could not be read; no tutorial");
    return nullptr;
  }
  // Added last, because layerOf looks for the layer at the end of the child list.
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

// Unlike createScene, this does not run onLoad, so the adverts stay until the caller does.
TutorialScene* TutorialScene::createLayer() {
  auto* layer = engine::createAutoreleased<TutorialScene>();
  if (layer == nullptr) return nullptr;
  engine::Node* node = MyHelpers::createNodeWithCcbi(kLayout, layer);
  if (node == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "Tutorial.ccbi could not be read; no tutorial");
    return nullptr;
  }
  MyHelpers::localizeStringAndFont(node);
  MyHelpers::adjustLabelPosition(node);
  layer->addChild(node);
  return layer;
}

TutorialScene* TutorialScene::layerOf(engine::Scene* scene) {
  // An empty scene has no last child to read, so the count is tested before back(). A last child
  // of another type also gives null, through the cast.
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  return dynamic_cast<TutorialScene*>(scene->getChildren().back());
}

void TutorialScene::show() {
  engine::Scene* scene = createScene();
  if (scene == nullptr) return;
  if (TutorialScene* layer = layerOf(scene)) layer->onLoad();
  engine::Runtime& runtime = engine::Runtime::instance();
  // Screens pushed over the root (help over the play screen) go with the root; the tutorial's
  // last page then starts from a new top screen.
  if (runtime.runningScene() != nullptr) runtime.popToRootScene();
  MyHelpers::replaceScene(scene);
}

engine::ControlHandler TutorialScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickClose") return nullptr;
  return [this](engine::Object* sender, engine::ButtonEvent event) { onClickClose(sender, event); };
}

bool TutorialScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/TutorialScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "adParent") return engine::bindTyped(node, adParent, kFile, kFunction, 40);
  if (name == "background1") return engine::bindTyped(node, background1, kFile, kFunction, 41);
  if (name == "background2") return engine::bindTyped(node, background2, kFile, kFunction, 42);
  return false;
}

void TutorialScene::onLoad() {
  removeAllAd(true);
}

std::string TutorialScene::getPageTextureFrameName() const {
  return MyHelpers::formatString("tutorial%d_%s.plist", mPage, engine::Device::languageCode().c_str());
}

void TutorialScene::releasePageTexture() {
  engine::FrameAtlas::instance().removeSheet(getPageTextureFrameName());
}

void TutorialScene::changePageTexture() {
  releasePageTexture();
  const std::string language = engine::Device::languageCode();
  const std::string sheet = getPageTextureFrameName();
  if (!engine::FrameAtlas::instance().addSheet(sheet)) {
    engine::logf(engine::LogPriority::Error, kTag, "%s could not be loaded; the picture stays",
                 sheet.c_str());
    return;
  }
  // For page 2 and language "en" the sheet is tutorial2_en.plist, while the frame names pad the
  // page to two digits: tutorial02a_en and tutorial02b_en.
  const std::string page = MyHelpers::formatString("tutorial%02d", mPage);
  MyHelpers::replaceTexture(page + "a_" + language, background1);
  MyHelpers::replaceTexture(page + "b_" + language, background2);
}

void TutorialScene::onClickClose(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  // With two pages, the first tap raises mPage from 1 to 2 and shows that picture; the second
  // finds 2 < 2 false and goes on to the top screen. mPage advances even when the sheet fails to
  // load, so the next tap still leads onward.
  if (mPage < mPageCount) {
    ++mPage;
    changePageTexture();
    return;
  }
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // When no top scene can be built, the tutorial stays on its last page.
  if (engine::Scene* top = AppliTopScene::createScene()) MyHelpers::replaceScene(top);
}

// The screen base: back key, click guard, advert hooks, and the backup request at entry.
#include "MyBaseScene.h"

#include "Constant.h"
#include "MyHelpers.h"
#include "Sound.h"
#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Listener.h"
#include "engine/scene/SolidLayer.h"

AdHandle MyBaseScene::sAdhandle = 0;
AdHandle MyBaseScene::sIconAd = 0;
AdHandle MyBaseScene::sIconAdWall = 0;

bool MyBaseScene::init() {
  if (!engine::Layer::init()) return false;
  engine::KeyListener* keys = engine::KeyListener::create();
  // NOTE: the keyboard's back key takes the one road the Java side's takes too, so a press reaches
  // the front-most thing that handles it (the front popup's own rule first), once.
  keys->onKeyReleased = [](engine::KeyCode code) {
    if (code == engine::KeyCode::Back) MyHelpers::deliverBackKey();
  };
  addListener(keys);
  return true;
}

void MyBaseScene::onEnter() {
  engine::Layer::onEnter();
  createAd();
  MyHelpers::Neighbours& outer = MyHelpers::neighbours();
  if (outer.takeBackupRequest && outer.takeBackupRequest()) {
    MyHelpers::delay(0, [] {
      MyHelpers::Neighbours& later = MyHelpers::neighbours();
      if (later.startBackupFlow) later.startBackupFlow();
    });
  }
}

void MyBaseScene::onExit() {
  engine::Layer::onExit();
  removeAllAd(false);
}

void MyBaseScene::onAppEnterForeground() {
  runAction(engine::act::chain({engine::act::wait(0.2f), engine::act::call([this] { createAd(); })}));
}

MyBaseScene* MyBaseScene::lastChildScreen(engine::Scene* scene) {
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  return dynamic_cast<MyBaseScene*>(scene->getChildren().back());
}

void MyBaseScene::onAppEnterBackground() {
  removeAllAd(true);
}

bool MyBaseScene::backKeyToPopup() {
  if (!MyHelpers::isPopuplayerDisplayed()) return false;
  // A layer that is not the popup on screen (a message toast above it, the screen beneath) hands the
  // key on, so the popup's own rule (for example "cannot be dismissed") holds.
  auto* front = dynamic_cast<MyBaseScene*>(MyHelpers::frontPopup());
  if (front != nullptr && front != this) {
    engine::Ref<MyBaseScene> alive(front);
    front->onBackKey();
    return true;
  }
  MyHelpers::removePopupLayer(nullptr);
  return true;
}

void MyBaseScene::onBackKey() {
  if (backKeyToPopup()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  engine::Runtime::instance().popScene();
}

void MyBaseScene::removeAllAd(bool withBanner) {
  if (withBanner) {
    AdService::removeAd(sAdhandle);
    sAdhandle = 0;
  }
  removeIconAd();
}

bool MyBaseScene::ignoreClick() {
  // NOTE: a monotonic clock, so setting the device clock back never blocks clicks.
  const double now = engine::Clock::monotonic();
  if (mLastClickTime != 0 && now - mLastClickTime < kClickGuardSeconds) return true;
  mLastClickTime = now;
  return false;
}

void MyBaseScene::removeIconAd() {
  AdService::removeAd(sIconAd);
  sIconAd = 0;
  AdService::removeAd(sIconAdWall);
  sIconAdWall = 0;
}

void MyBaseScene::hideTopAndBottom(engine::Node* node, engine::Node* parent) {
  if (node == nullptr || parent == nullptr) return;
  const engine::Size window = engine::Runtime::instance().windowSize();
  const engine::Size cover(window.width * 1.4f, window.height * 0.5f);
  const engine::Size frame = node->getBoundingBox().size;
  const engine::Vec2 lowerLeft(node->getPositionX() - frame.width / 2,
                               node->getPositionY() - frame.height / 2);
  engine::SolidLayer* above =
      engine::SolidLayer::create(engine::Color4B(0, 0, 0, 255), cover.width, cover.height);
  above->setPosition(lowerLeft.x, lowerLeft.y + frame.height);
  parent->addChild(above);
  engine::SolidLayer* below =
      engine::SolidLayer::create(engine::Color4B(0, 0, 0, 255), cover.width, cover.height);
  below->setPosition(lowerLeft.x, lowerLeft.y - cover.height);
  parent->addChild(below);
}

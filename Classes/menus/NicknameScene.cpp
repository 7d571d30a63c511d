// NicknameScene: the nickname, country and picture of a new player, and the registration.
#include "NicknameScene.h"

#include <cmath>
#include <utility>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "ErrorScene.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"

// Runs the registration popup: createLayer builds it, then onLoad adds the name box and the
// picture strip. Two fields hold the chosen picture between them: mSelectedImage is the tag of a
// preset, mPickedImagePath the file of an album picture, and choosing one kind resets the other.
// OK reads them, saves a preset to a file first if needed, and goes through registerWith to
// onRegUserDone, which uploads the file under the new user's id. The picker, the saving and the
// registration answer through callbacks, so these hold a reference to the popup. sInstance tells
// late callbacks whether the popup is still on screen.
NicknameScene* NicknameScene::sInstance = nullptr;

namespace {

constexpr const char* kLayout = "PopupNickname.ccbi";
constexpr const char* kSavedPicture = "user.png";
constexpr float kPickerDelay = 0.1f;
constexpr float kToastSeconds = 2.0f;
const engine::Color3B kCountryColour(65, 65, 82);

engine::Node* runningScene() {
  return engine::Runtime::instance().runningScene();
}

}  // namespace

// Tags count without a gap while the picture numbers do not: tag 0 gives "profile_userimage01",
// tag 1 gives 04 and the last one, tag 36, gives 39. The strip, the big picture and the markers
// all go by the tag, so a change here changes which picture a tag stands for everywhere.
std::string NicknameScene::presetFrameName(int tag) {
  // Picture 01 stands first; pictures 02 and 03 are not offered.
  return MyHelpers::formatString("profile_userimage%02d", tag == 0 ? 1 : tag + 3);
}

NicknameScene* NicknameScene::createLayer() {
  NicknameScene* layer = engine::createAutoreleased<NicknameScene>();
  if (layer == nullptr) return nullptr;
  // The sheets are registered before the layout is built, so that frames named in it can be found.
  engine::FrameAtlas::instance().addSheet("13_UserImage.plist");
  engine::FrameAtlas::instance().addSheet("10_Walkthrough.plist");
  engine::Node* node = MyHelpers::createNodeWithCcbi(kLayout, layer);
  // Without its layout the popup is still returned, empty and with its bound members null; the
  // other methods therefore test those members before use.
  if (node == nullptr) return layer;
  MyHelpers::localizeStringAndFont(node);
  MyHelpers::adjustLabelPosition(node);
  MyOSService::setStatusBarBlack(false);
  layer->addChild(node);
  return layer;
}

engine::ControlHandler NicknameScene::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this) return nullptr;
  using Handler = void (NicknameScene::*)(engine::Object*, engine::ButtonEvent);
  // Stays null for a name that is not in the list, and the null answer below tells the binder that
  // this popup has no such handler.
  Handler handler = nullptr;
  if (name == "onClickOK") handler = &NicknameScene::onClickOK;
  if (name == "onClickCountry") handler = &NicknameScene::onClickCountry;
  if (name == "onClickAlbum") handler = &NicknameScene::onClickAlbum;
  if (handler == nullptr) return nullptr;
  return
      [this, handler](engine::Object* sender, engine::ButtonEvent event) { (this->*handler)(sender, event); };
}

bool NicknameScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/NicknameScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "editParent") return engine::bindTyped(node, editParent, kFile, kFunction, 60);
  if (name == "popup") return engine::bindTyped(node, popup, kFile, kFunction, 61);
  if (name == "scrollBack") return engine::bindTyped(node, scrollBack, kFile, kFunction, 62);
  if (name == "countryLabel") return engine::bindTyped(node, countryLabel, kFile, kFunction, 63);
  if (name == "userImage") return engine::bindTyped(node, userImage, kFile, kFunction, 64);
  return false;
}

void NicknameScene::onLoad() {
  sInstance = this;
  // New nodes go on the bound panel, or on the popup itself when the layout names no panel.
  engine::Node* panel = popup != nullptr ? popup : static_cast<engine::Node*>(this);
  // The box takes the place and the scaled size of the layout's marker node; 200 by 30 is the size
  // when there is no marker.
  const engine::Size size = editParent != nullptr ? editParent->getBoundingBox().size : engine::Size(200, 30);
  mEditBox =
      engine::TextField::create(size, engine::NinePatch::createWithSpriteFrameName("profile_bg_nickname"));
  if (editParent != nullptr) mEditBox->setPosition(editParent->getPosition());
  mEditBox->setFontColor(engine::Color3B(0, 0, 0));
  mEditBox->setPlaceholder("Name:");
  mEditBox->setMaxLength(kMaxNicknameLength);
  mEditBox->setFont("HiraKaku-W3", 18);
  mEditBox->setReturnType(engine::ReturnKey::Done);
  mEditBox->setInputMode(engine::InputMode::SingleLine);
  mEditBox->setDelegate(this);
  panel->addChild(mEditBox);
  // The box starts with a default name, so OK works without typing. The placeholder, and the
  // empty-name message in onClickOK, matter only after the player has cleared it.
  mEditBox->setText(LocalizedString("名無し"));

  mImageMarker = engine::Sprite::createWithSpriteFrameName("profile_bg_userimage_selected");
  mCornerMarker = engine::Sprite::createWithSpriteFrameName("settings_themes_icon_selected");
  if (scrollBack == nullptr) return;
  // A picture is 62% of the strip's scaled height, cut to a whole number: a height of 100 gives
  // 62.
  const int side = static_cast<int>(scrollBack->getBoundingBox().size.height * 0.62f);
  const engine::Size back = scrollBack->getContentSize();
  engine::FrameAtlas::instance().addSheet("07_Play2.plist");
  engine::FrameAtlas::instance().addSheet("13_UserImage.plist");
  engine::Node* container = engine::Node::create();
  // This marker goes in before the presets and the corner marker after them, so that the first
  // lies under the pictures and the second on top.
  if (mImageMarker != nullptr) container->addChild(mImageMarker);
  int x = 4;
  for (int tag = 0; tag < kPresetCount; ++tag) {
    engine::Sprite* preset = engine::Sprite::createWithSpriteFrameName(presetFrameName(tag));
    // A missing frame leaves no gap, because x has not moved yet; the later presets keep their own
    // tags.
    if (preset == nullptr) continue;
    preset->setAnchorPoint(engine::Vec2(0, 0));
    preset->setPosition(engine::Vec2(static_cast<float>(x), 4));
    // The scale fits the width to the side: a frame 124 wide with a side of 62 is shown at 0.5.
    if (preset->getContentSize().width > 0) preset->setScale(side / preset->getContentSize().width);
    preset->setTag(tag);
    container->addChild(preset);
    // The step is the side plus a tenth, cut to a whole number: with a side of 62 the pictures
    // start at 4, 72 and 140. After the loop x is the width of the whole strip.
    x = static_cast<int>(x + side * 1.1f);
  }
  container->setContentSize(engine::Size(static_cast<float>(x), static_cast<float>(side)));
  mScrollView = MyScrollView::create(engine::Size(back.width * 1.1f, back.height), container);
  if (mScrollView != nullptr) {
    mScrollView->setAnchorPoint(scrollBack->getAnchorPoint());
    // The view is a tenth wider than the strip's background and starts half of its own width to
    // the left: a background 200 wide gives a view of 220, placed 110 left of the background's
    // position.
    mScrollView->setPosition(engine::Vec2(scrollBack->getPositionX() - back.width * 0.5f * 1.1f,
                                          scrollBack->getPositionY() - (back.height - 3)));
    mScrollView->setDirection(engine::ScrollDirection::Horizontal);
    mScrollView->setContentSize(container->getContentSize());
    mScrollView->setTapCallback([this](engine::Vec2, engine::Node* child) { onStripTap(child); });
    panel->addChild(mScrollView);
  }
  if (mCornerMarker != nullptr) {
    mCornerMarker->setAnchorPoint(engine::Vec2(0, 1));
    container->addChild(mCornerMarker);
  }
  // The number is set by hand because selectuserItem does not touch it; onStripTap does the same
  // before its call.
  mSelectedImage = 0;
  selectuserItem(dynamic_cast<engine::Sprite*>(container->getChildByTag(0)));
}

void NicknameScene::onStripTap(engine::Node* child) {
  auto* preset = dynamic_cast<engine::Sprite*>(child);
  // A tap on the chosen preset is ignored. After an album picture mSelectedImage is -1, so every
  // preset can be tapped again, including the one chosen before.
  if (preset == nullptr || preset->getTag() < 0 || preset->getTag() == mSelectedImage) return;
  mSelectedImage = preset->getTag();
  selectuserItem(preset);
}

void NicknameScene::measureImage() {
  // A width of 0 means not measured yet. This has to run before the first picture change, while
  // userImage still has the size from the layout; every later picture is scaled to that height.
  if (mImageSize.width == 0 && userImage != nullptr) mImageSize = userImage->getBoundingBox().size;
}

void NicknameScene::selectuserItem(engine::Sprite* preset) {
  if (preset == nullptr || userImage == nullptr) return;
  measureImage();
  // The frame name is built from the tag again, so the preset only has to carry the right tag.
  userImage->setSpriteFrame(presetFrameName(preset->getTag()));
  const engine::Rect box = preset->getBoundingBox();
  if (mImageMarker != nullptr) {
    mImageMarker->setPosition(engine::Vec2(box.getMidX(), box.getMidY()));
    mImageMarker->setVisible(true);
  }
  if (mCornerMarker != nullptr) {
    // With its anchor at the top left, the marker sits one unit outside the preset's top left
    // corner. Markers and presets share the container, so the box needs no conversion.
    mCornerMarker->setPosition(engine::Vec2(box.getMinX() - 1, box.getMaxY() + 1));
    mCornerMarker->setVisible(true);
  }
  const float height = userImage->getContentSize().height;
  // Only the height is fitted and the width follows: a layout height of 60 and a frame 120 high
  // give a scale of 0.5.
  if (height > 0) userImage->setScale(mImageSize.height / height);
  // Drops an earlier album picture; otherwise onClickOK would register that one, as it looks at
  // the path first.
  mPickedImagePath.clear();
}

void NicknameScene::onClickCountry(engine::Object*, engine::ButtonEvent) {
  PopupMenu* list = PopupMenu::createPopup();
  if (list == nullptr) return;
  const std::vector<std::string> codes = MyHelpers::getLangCodeList();
  list->setItems(codes);
  // The list hangs on this popup: a reference held by its own callback would keep both for ever.
  list->show(popup != nullptr ? popup : static_cast<engine::Node*>(this), [this, codes](int row) {
    // The callback holds a bare pointer, so it first compares it with sInstance, which needs no
    // access to the popup. The row is checked against the copied list before it is used as an
    // index.
    if (sInstance != this || row < 0 || row >= static_cast<int>(codes.size())) return;
    // mCountry stays empty until a row is chosen, and OK does not ask for it.
    mCountry = codes[static_cast<size_t>(row)];
    if (countryLabel == nullptr) return;
    countryLabel->setText(mCountry);
    countryLabel->setColor(kCountryColour);
  });
}

void NicknameScene::onClickAlbum(engine::Object*, engine::ButtonEvent) {
  engine::Ref<LoadingScene> overlay(LoadingScene::createLayer());
  if (overlay && getParent() != nullptr) overlay->startAnimation(getParent());
  engine::Ref<NicknameScene> self(this);
  MyOSService::imagePicker(engine::Size(100, 100), [self, overlay](bool ok, const std::string& path) {
    // The overlay is the one node that runs while the popup waits under it.
    engine::Node* runner = overlay && overlay->getParent() != nullptr ? overlay.get() : nullptr;
    // The answer is handled a moment later. The overlay is stopped before the popup is checked, so
    // it goes away even if the popup has closed.
    MyHelpers::delay(
        kPickerDelay,
        [self, overlay, ok, path] {
          if (overlay) overlay->stopAnimation();
          // A popup that has gone meanwhile has nothing to show the picture in.
          if (sInstance != self.get()) return;
          self->onImagePicked(ok, path);
        },
        runner);
  });
}

void NicknameScene::onImagePicked(bool ok, const std::string& path) {
  if (!ok) {
    MyHelpers::toastTop(this, "", LocalizedString("画像を取得できませんでした。"), "", kToastSeconds, true,
                        true);
    return;
  }
  // A good answer with an empty path changes nothing and shows no message.
  if (path.empty() || userImage == nullptr) return;
  measureImage();
  engine::logf(engine::LogPriority::Info, "NicknameScene", "salect imagePicker %s", path.c_str());
  // Drops a texture cached under this path, so that a file written again under the same name is
  // read afresh instead of showing the earlier picture.
  engine::TextureStore::instance().remove(path);
  if (!MyHelpers::isValidTextureImageFile(path)) {
    // Not a picture: the chosen one stays, as after a failed pick.
    engine::log(engine::LogPriority::Warn, "NicknameScene", "the picked file is no image; the picture stays");
    MyHelpers::toastTop(this, "", LocalizedString("画像を取得できませんでした。"), "", kToastSeconds, true,
                        true);
    return;
  }
  MyHelpers::replaceTexture(path, userImage);
  const float height = userImage->getContentSize().height;
  if (height > 0) userImage->setScale(mImageSize.height / height);
  if (mImageMarker != nullptr) mImageMarker->setVisible(false);
  if (mCornerMarker != nullptr) mCornerMarker->setVisible(false);
  // No preset is chosen now; onClickOK finds the path set below and uses that.
  mSelectedImage = -1;
  mPickedImagePath = path;
}

void NicknameScene::onClickOK(engine::Object*, engine::ButtonEvent) {
  const std::string nickname = mEditBox != nullptr ? mEditBox->getText() : std::string();
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  // Tested before the overlay is laid, so that a refused name leaves the popup usable.
  if (nickname.empty()) {
    MyHelpers::toast(this, LocalizedString("ニックネームを入力してください。"), kToastSeconds);
    return;
  }
  if (LoadingScene* overlay = LoadingScene::createLayer(); overlay != nullptr && runningScene() != nullptr) {
    overlay->startAnimation(runningScene());
  }
  // Three ways on: an album file is used as it is, preset 0 registers without a picture, and any
  // other preset is first written to a file, whose path arrives in the callback.
  if (!mPickedImagePath.empty()) {
    registerWith(mPickedImagePath);
    return;
  }
  if (mSelectedImage < 1) {
    registerWith("");
    return;
  }
  engine::Ref<NicknameScene> self(this);
  saveSelectedImage([self](const std::string& path) { self->registerWith(path); });
}

void NicknameScene::saveSelectedImage(std::function<void(const std::string& path)> callback) {
  // A separate sprite is rendered, so the scale of the picture on screen neither changes nor
  // counts: a frame 120 high is saved 80 high.
  engine::Sprite* copy = userImage != nullptr && userImage->getSpriteFrame() != nullptr
                             ? engine::Sprite::createWithSpriteFrame(userImage->getSpriteFrame())
                             : nullptr;
  if (copy == nullptr) {
    // An empty path lets the registration go on without a picture.
    if (callback) callback("");
    return;
  }
  copy->setScale(2.0f / 3.0f);
  MyHelpers::saveTextureFile(copy, kSavedPicture, std::move(callback));
}

void NicknameScene::registerWith(const std::string& path) {
  MyOSService::setStatusBarBlack(true);
  // The name is read from the box again, so what counts is the text at this moment, after any
  // saving of the picture.
  const std::string nickname = mEditBox != nullptr ? mEditBox->getText() : std::string();
  engine::Ref<NicknameScene> self(this);
  GameUser::getInstance()->regUser(nickname, mCountry,
                                   [self, path](bool ok) { self->onRegUserDone(ok, path); });
}

void NicknameScene::onRegUserDone(bool ok, const std::string& path) {
  if (!ok) {
    ErrorScene* error = ErrorScene::layOverLoading();
    if (error == nullptr) return;
    // Only the popup stays usable below the error, for another try.
    if (getParent() != nullptr && getParent()->getParent() != nullptr) {
      MyHelpers::pauseAll(getParent()->getParent(), this);
    }
    error->onLoad();
    return;
  }
  // The id is read only now, after the registration has succeeded. An empty path means there is
  // nothing to upload.
  if (!path.empty()) MyOSService::uploadRankingImageFile(GameUser::getInstance()->userId, path);
}

void NicknameScene::editBoxReturn(engine::TextField* box) {
  // The return key stores nothing; onClickOK and registerWith read the box themselves.
  if (box != nullptr) (void)box->getText();
}

void NicknameScene::onExit() {
  // Cleared so that pending country and picker callbacks see that the popup has gone. The test
  // keeps an older popup from clearing the entry of a newer one.
  if (sInstance == this) sInstance = nullptr;
  MyBasePopup::onExit();
}

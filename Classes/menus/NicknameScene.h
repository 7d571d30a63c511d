// The nickname popup of the first run: the player picks the name, country and picture under which
// the online ranking shows them, and registers. It cannot be dismissed; the registration ends with the
// start of play.
#pragma once

#include <functional>
#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "engine/base/Geometry.h"
#include "engine/layout/Binding.h"
#include "engine/ui/TextField.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

class MyScrollView;

/// The popup from "PopupNickname.ccbi".
class NicknameScene : public MyBasePopup,
                      public engine::HandlerResolver,
                      public engine::MemberBinder,
                      public engine::TextFieldDelegate {
 public:
  /// Preset pictures of the strip (tag 0 is "no picture of my own").
  static constexpr int kPresetCount = 37;
  static constexpr int kMaxNicknameLength = 16;

  /// The popup built from its layout, texts localised; the caller queues it and runs onLoad.
  static NicknameScene* createLayer();
  /// The open popup, or null.
  static NicknameScene* getInstance() { return sInstance; }
  /// The frame name of the preset with the tag (pictures 01 and 04 to 39).
  static std::string presetFrameName(int tag);

  /// Builds the edit box and the picture strip and chooses the first preset.
  void onLoad();
  /// Shows a preset as the chosen picture.
  void selectuserItem(engine::Sprite* preset);
  /// Renders the chosen picture at 2/3 into "user.png" and calls back with its path.
  void saveSelectedImage(std::function<void(const std::string& path)> callback);

  void onClickOK(engine::Object* sender, engine::ButtonEvent event);
  void onClickCountry(engine::Object* sender, engine::ButtonEvent event);
  void onClickAlbum(engine::Object* sender, engine::ButtonEvent event);
  /// The registration's answer; `path` is the picture to upload ("" for none).
  void onRegUserDone(bool ok, const std::string& path);
  /// The image picker's answer, on the game thread.
  void onImagePicked(bool ok, const std::string& path);

  /// The back key cannot close this popup.
  void onBackKey() override {}
  void onExit() override;
  void editBoxReturn(engine::TextField* box) override;
  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  // ---- Bound from the layout ----
  engine::Node* editParent = nullptr;
  engine::Node* popup = nullptr;
  engine::Node* scrollBack = nullptr;
  engine::TextLabel* countryLabel = nullptr;
  engine::Sprite* userImage = nullptr;

  // ---- Own members ----
  engine::TextField* mEditBox = nullptr;
  engine::Sprite* mImageMarker = nullptr;
  engine::Sprite* mCornerMarker = nullptr;
  MyScrollView* mScrollView = nullptr;
  std::string mCountry;
  int mSelectedImage = -1;
  std::string mPickedImagePath;
  engine::Size mImageSize;

 private:
  /// Registers with the picture path found (the rest of OK).
  void registerWith(const std::string& path);
  /// Measures "userImage" the first time a picture is set.
  void measureImage();
  /// The scroll strip's tap.
  void onStripTap(engine::Node* child);

  static NicknameScene* sInstance;
};

// The restore-id popup.
#include "PopupRestoreId.h"

#include "Constant.h"
#include "LocalizedString.h"
#include "MyHelpers.h"
#include "Sound.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/NinePatch.h"

// Asks for a code and hands it to the caller: createLayer loads the layout, whose named nodes
// arrive through bindMember, and onLoad then places a text field over the bound place holder. The
// OK button, wired by resolveControl, is the one way to submit. An empty entry keeps the popup
// open, while any other text closes it and reaches the callback once it has gone. The layout has
// to be loaded before onLoad, which reads the bound nodes.
PopupRestoreId* PopupRestoreId::createLayer() {
  PopupRestoreId* layer = engine::createAutoreleased<PopupRestoreId>();
  if (layer == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(layer, "PopupRestoreId.ccbi");
  layer->onLoad();
  return layer;
}

engine::ControlHandler PopupRestoreId::resolveControl(engine::Object* target, const std::string& name) {
  if (target != this || name != "onClickOK") return nullptr;
  return [this](engine::Object* sender, engine::ButtonEvent event) { onClickOK(sender, event); };
}

bool PopupRestoreId::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/PopupRestoreId";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "editParent") return engine::bindTyped(node, editParent, kFile, kFunction, 80);
  if (name == "popup") return engine::bindTyped(node, popup, kFile, kFunction, 81);
  if (name == "animeSpr") return engine::bindTyped(node, animeSpr, kFile, kFunction, 82);
  return false;
}

void PopupRestoreId::onLoad() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // Frames are looked up by name, so the sheet is registered before the background is created.
  engine::FrameAtlas::instance().addSheet("10_Walkthrough.plist");
  // Without the place holder the field is 120 x 30 and keeps its default position.
  const engine::Size size = editParent != nullptr ? editParent->getBoundingBox().size : engine::Size(120, 30);
  engine::NinePatch* background = engine::NinePatch::createWithSpriteFrameName("profile_bg_nickname");
  editBox = engine::TextField::create(size, background);
  if (editParent != nullptr) editBox->setPosition(editParent->getPosition());
  editBox->setFontColor(engine::Color3B(0, 0, 0));
  editBox->setPlaceholder("ID:");
  // An upper limit only: onClickOK checks for emptiness and not for length, so "12" is passed on
  // as well.
  editBox->setMaxLength(kCodeLength);
  editBox->setFont("ArialMT", 18);
  editBox->setReturnType(engine::ReturnKey::Done);
  editBox->setInputMode(engine::InputMode::Numeric);
  editBox->setDelegate(this);
  (popup != nullptr ? popup : static_cast<engine::Node*>(this))->addChild(editBox);
}

void PopupRestoreId::onClickOK(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  const std::string text = editBox != nullptr ? editBox->getText() : std::string();
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  if (text.empty()) {
    MyHelpers::toast(this, LocalizedString("IDを入力してください。"), 2.0f);
    return;
  }
  // The text and the callback are both copied out, as the popup may no longer exist when the
  // removal ends.
  std::function<void(const std::string&)> answer = callback;
  MyHelpers::removePopupLayer(this, [answer, text] {
    if (answer) answer(text);
  });
}

// Ending the keyboard entry submits nothing; the player still has to press OK.
void PopupRestoreId::editBoxReturn(engine::TextField* box) {
  if (box != nullptr) (void)box->getText();
}

// The message toast.
#include "ToastMessage.h"

#include "MyHelpers.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

// Builds a message toast from its localised layout and leaves its title, detail, image and frame
// open for the caller to fill. The nodes reach those members by name through bindMember, and
// blockBackKey decides whether a back key press gets through to the popup base.
ToastMessage* ToastMessage::createLayer() {
  ToastMessage* toast = engine::createAutoreleased<ToastMessage>();
  if (toast == nullptr) return nullptr;
  MyHelpers::addLocalizedCcbi(toast, "ToastMessage.ccbi");
  return toast;
}

bool ToastMessage::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/ToastMessage";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  if (name == "titleLabel") return engine::bindTyped(node, titleLabel, kFile, kFunction, 64);
  if (name == "detailLabel") return engine::bindTyped(node, detailLabel, kFile, kFunction, 65);
  if (name == "image") return engine::bindTyped(node, image, kFile, kFunction, 66);
  if (name == "frame") return engine::bindTyped(node, frame, kFile, kFunction, 67);
  // An unlisted name is answered with false and changes no member.
  return false;
}

void ToastMessage::onBackKey() {
  if (blockBackKey) return;
  MyBasePopup::onBackKey();
}

// The restore-id popup: asks for the six-digit transfer code shown at backup time. It cannot be
// dismissed without an entry.
#pragma once

#include <functional>
#include <string>

#include "MyBasePopup.h"
#include "engine/layout/Binding.h"
#include "engine/ui/TextField.h"

namespace engine {
class Sprite;
}

/// The restore-id popup from "PopupRestoreId.ccbi": one text box and one OK button.
class PopupRestoreId : public MyBasePopup,
                       public engine::HandlerResolver,
                       public engine::MemberBinder,
                       public engine::TextFieldDelegate {
 public:
  /// Characters the box takes.
  static constexpr int kCodeLength = 6;

  /// The popup built and loaded, not yet shown; the caller sets the callback and queues it.
  static PopupRestoreId* createLayer();

  /// Called once, after the popup slid out, with the non-empty text the box held.
  std::function<void(const std::string&)> callback;

  engine::Sprite* animeSpr = nullptr;
  /// Place holder whose box and position the text box takes.
  engine::Node* editParent = nullptr;
  /// The panel the text box is added to.
  engine::Node* popup = nullptr;
  engine::TextField* editBox = nullptr;

  void onClickOK(engine::Object* sender, engine::ButtonEvent event);
  /// The back key cannot close this popup.
  void onBackKey() override {}
  void editBoxReturn(engine::TextField* box) override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

 private:
  void onLoad();
};

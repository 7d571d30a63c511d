// The plain text toast.
#include "Toast.h"

#include "MyHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/log/Log.h"
#include "engine/scene/TextLabel.h"

// Builds a text toast from its layout file, puts the caller's text in it and lets an action take
// it away again. The layout's nodes arrive through bindMember, so the label is in place before
// show writes to it.
Toast* Toast::createToast() {
  Toast* toast = engine::createAutoreleased<Toast>();
  if (toast == nullptr) return nullptr;
  if (engine::Node* tree = MyHelpers::createNodeWithCcbi("Toast.ccbi", toast)) toast->addChild(tree);
  return toast;
}

bool Toast::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "topView")
    return engine::bindTyped(node, topView, "Classes/Toast", "onAssignCCBMemberVariable", 38);
  if (name == "textLabel")
    return engine::bindTyped(node, textLabel, "Classes/Toast", "onAssignCCBMemberVariable", 39);
  return false;
}

void Toast::show(engine::Node* parent, const std::string& text, float seconds) {
  if (parent == nullptr) {
    engine::log(engine::LogPriority::Error, "Toast", "show: no parent; the toast is not shown");
    return;
  }
  // A layout without the label still gives a toast; only the text is left out.
  if (textLabel != nullptr) textLabel->setText(text);
  parent->addChild(this);
  // The removal is the last link of the chain, so the caller needs no timer of its own.
  runAction(engine::act::chain({engine::act::wait(seconds), engine::act::removeSelf()}));
}

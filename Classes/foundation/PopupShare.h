// The share popup of the top screen: post the recommendation text to a network, open the review
// dialog, or close.
#pragma once

#include <string>

#include "MyBasePopup.h"
#include "engine/layout/Binding.h"

/// The share popup; every button closes it.
class PopupShare : public MyBasePopup, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  /// The networks by the number MyOSService::postSNS takes.
  enum class Network { Twitter = 1, Facebook = 2, Line = 3 };

  /// The popup built from the named file, not yet shown.
  static PopupShare* createLayer(const std::string& file);
  /// Does nothing; createLayer does not call it.
  void onLoad() {}

  void onClickClose(engine::Object* sender, engine::ButtonEvent event);
  void onClickTwitter(engine::Object* sender, engine::ButtonEvent event);
  void onClickFacebook(engine::Object* sender, engine::ButtonEvent event);
  void onClickLine(engine::Object* sender, engine::ButtonEvent event);
  void onClickReview(engine::Object* sender, engine::ButtonEvent event);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  /// Accepts every name and binds nothing.
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

 private:
  void post(Network network);
};

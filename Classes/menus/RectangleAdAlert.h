// A yes/no alert laid over a screen together with a rectangle advert that the platform shows over
// the alert's marker node. The screen below is paused while it is up.
#pragma once

#include <functional>
#include <string>

#include "Classes/foundation/AdService.h"
#include "engine/layout/Binding.h"
#include "engine/scene/Node.h"

namespace engine {
class PushButton;
class Sprite;
}  // namespace engine

/// The advert alert: an engine layer added directly to the parent the caller names, outside the
/// popup queue and without back-key handling.
class RectangleAdAlert : public engine::Layer, public engine::HandlerResolver, public engine::MemberBinder {
 public:
  using Callback = std::function<void()>;

  /// The prepared rectangle advert, shared by all alerts and dropped after every answer; 0: none.
  static AdHandle sAdHandle;

  /// Pauses `parent` with everything under it and lays a new alert on it. A null title keeps the
  /// layout's own button title.
  static void alert(engine::Node* parent, const char* yesTitle, const char* noTitle, Callback yes,
                    Callback no);
  static void alert(engine::Node* parent, Callback yes, Callback no);
  /// Answering no calls nothing.
  static void alert(engine::Node* parent, Callback yes);

  /// The alert built from "RectangleAdAlert.ccbi" (its labels are shown as they are).
  static RectangleAdAlert* createLayer();
  /// Prepares the rectangle advert when none is prepared; answers its handle.
  static AdHandle startAd();

  bool init() override;
  /// Shows the advert over "adParent" and plays the opening sound.
  void onLoad();
  void onClickYes(engine::Object* sender, engine::ButtonEvent event);
  void onClickNo(engine::Object* sender, engine::ButtonEvent event);
  /// Takes the alert off its parent, resumes the parent, then runs the callback.
  void close(const Callback& callback);

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  engine::PushButton* yesButton = nullptr;
  engine::PushButton* noButton = nullptr;
  engine::Sprite* adParent = nullptr;
  Callback yesCallback;
  Callback noCallback;

 private:
  void answer(const Callback& callback);
};

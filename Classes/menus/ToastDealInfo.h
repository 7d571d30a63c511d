// The deal information toast: for a moment at the top of the play screen when a numbered deal
// starts, the deal number and, once the web service answers, how many played and cleared it.
#pragma once

#include <string>

#include "Classes/foundation/MyBasePopup.h"
#include "DealInfoScene.h"
#include "engine/layout/Binding.h"

namespace engine {
class JsonNode;
class TextLabel;
}  // namespace engine

class ToastDealInfo : public MyBasePopup,
                      public engine::HandlerResolver,
                      public engine::MemberBinder,
                      public DealPanelMembers {
 public:
  static constexpr const char* kLayoutFile = "ToastDealInfo.ccbi";

  /// The toast built and localised, now the live toast; the caller sets the kind and the deal and
  /// runs onLoad.
  static ToastDealInfo* createLayer();
  /// The toast now alive; a reply acts only while it points at its toast.
  static ToastDealInfo* sCurrentScene;

  /// Fills the deal number and starts the statistics request.
  void onLoad();
  /// The toast never closes on the back key.
  void onBackKey() override;
  void onExit() override;

  engine::ControlHandler resolveControl(engine::Object* target, const std::string& name) override;
  engine::MenuHandler resolveMenu(engine::Object* target, const std::string& name) override;
  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  int mGameType = -1;
  int mDealIndex = -1;
  int mDealId = -1;

  // ---- Members bound from the layout ----
  engine::Node* frame = nullptr;

 private:
  void onStatisticsReply(int status, const engine::JsonNode* root);
};

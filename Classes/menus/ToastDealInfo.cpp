// The deal information toast.
#include "ToastDealInfo.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "DealInfoScene.h"
#include "engine/log/Log.h"
#include "engine/scene/TextLabel.h"

// Shows a deal's number in a toast and adds its play figures when a web reply arrives. createLayer
// builds the toast and makes it the live one through a static pointer; the caller then sets the
// game type and deal index before onLoad, which starts the request. A reply is dropped once the
// pointer names another toast or onExit has cleared it.
ToastDealInfo* ToastDealInfo::sCurrentScene = nullptr;

namespace {
constexpr const char* kBindingFile = "Classes/ToastDealInfo";
constexpr const char* kBindingFunction = "onAssignCCBMemberVariable";

template <class T>
bool bindAt(engine::Node* node, T*& member, int line) {
  return engine::bindTyped(node, member, kBindingFile, kBindingFunction, line);
}
}  // namespace

ToastDealInfo* ToastDealInfo::createLayer() {
  ToastDealInfo* toast = engine::createAutoreleased<ToastDealInfo>();
  if (toast == nullptr) return nullptr;
  if (MyHelpers::addLocalizedCcbi(toast, kLayoutFile) == nullptr) {
    engine::log(engine::LogPriority::Error, "ToastDealInfo",
                "the deal information toast layout did not load");
  }
  // Set even when the layout failed to load: the caller still gets a toast, only without its
  // layout.
  sCurrentScene = toast;
  return toast;
}

void ToastDealInfo::onLoad() {
  bool played = false;
  bool cleared = false;
  // mDealId is handed over here to be filled and goes into the statistics key below, so this call
  // must come first.
  DatabaseManager::getInstance()->selectWinningDeals(mGameType, mDealIndex, false, &mDealId, &played,
                                                     &cleared);
  showDealNumber(mDealIndex);
  hideFigures();
  if (Constant::RANKING::getLeaderBoardId(13, -1, -1) <= 0) return;
  const int key = Constant::RANKING::getLeaderBoardKey(13, mGameType, mDealId, -1);
  if (key <= 0) return;
  // The callback holds this reference, so the toast object still exists when a reply comes after
  // it has left the screen.
  engine::Ref<ToastDealInfo> held(this);
  DealStatistics::request(mGameType, key, [held](int status, const engine::JsonNode* root) {
    held->onStatisticsReply(status, root);
  });
}

void ToastDealInfo::onStatisticsReply(int status, const engine::JsonNode* root) {
  // Without a readable reply the toast keeps to the deal number.
  if (root == nullptr || sCurrentScene != this) return;
  DealStatistics::fromReply(status, root).show(playCountLabel, clearedPercentageLabel);
}

void ToastDealInfo::onBackKey() {}

void ToastDealInfo::onExit() {
  // A later toast may already be the live one: only this toast's own pointer is cleared.
  if (sCurrentScene == this) sCurrentScene = nullptr;
  MyBasePopup::onExit();
}

engine::ControlHandler ToastDealInfo::resolveControl(engine::Object* target, const std::string& name) {
  (void)target;
  (void)name;
  return nullptr;
}

engine::MenuHandler ToastDealInfo::resolveMenu(engine::Object* target, const std::string& name) {
  (void)target;
  (void)name;
  return nullptr;
}

bool ToastDealInfo::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  if (name == "frame") return bindAt(node, frame, __LINE__);
  // An empty result means the name is not a panel member; otherwise the panel's own answer is
  // passed on, even when it is false.
  if (const auto bound = bindPanelMember(name, node, kBindingFile, __LINE__)) return *bound;
  return false;
}

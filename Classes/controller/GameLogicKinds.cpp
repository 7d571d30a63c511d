// The game-kind chooser: a generic popup listing the offered kinds with the share of each kind's
// deals the player has cleared.
#include "GameLogic.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/Sound.h"
#include "Classes/screens/PlayScene.h"
#include "engine/device/Device.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/PushButton.h"

namespace Solitaire {
namespace {

constexpr const char* kLayout = "GameSelectMenu.ccbi";
constexpr const char* kSelectGameKey = "selectGame";
constexpr const char* kWalkthroughSheet = "10_Walkthrough.plist";
// Each kind has this many deals; the rate is the share of them cleared at least once.
constexpr float kDealsPerKind = 1000.0f;
constexpr int kFirstRunPanelTag = 10;
constexpr int kFirstRunNextTag = 11;
constexpr int kRateTag = 20;
constexpr int kNameTag = 30;
constexpr int kDecorationTag = 50;
constexpr int kSmallScreenMoveUpTag = 92;
constexpr int kMarkerTag = 99;
constexpr int kSmallScreenMoveDownTag = 201;
const engine::Color3B kChosenColour(0x86, 0x5D, 0x00);

void showNode(engine::Node* root, int tag) {
  if (engine::Node* node = MyHelpers::findByTag(root, tag)) node->setVisible(true);
}

void moveBy(engine::Node* node, float dy) {
  if (node == nullptr) return;
  const engine::Vec2 at = node->getPosition();
  node->setPosition(at.x, at.y + dy);
}

void scaleFont(engine::TextLabel* label, float factor) {
  if (label != nullptr) label->setFontSize(label->getFontSize() * factor);
}

// The kinds' name labels: each offered row is shown, the chosen one tinted.
void fillNames(PopupMenuCCB* popup, const std::vector<int>& kinds, int chosen) {
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* name = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, kNameTag + row));
    if (name == nullptr) continue;
    name->setText(Games::getGameName(kinds[i]));
    if (!name->isVisible()) {
      name->setVisible(true);
      showNode(popup, row);
      showNode(popup, kDecorationTag + row);
    }
    if (row == chosen) name->setColor(kChosenColour);
  }
}

// Longer texts than the Japanese ones: the other-apps button's label one size smaller.
void otherAppsSmallerFont(PopupMenuCCB* popup) {
  for (engine::Node* node : MyHelpers::findByTagAll(popup, GameLogic::kOtherAppsTag)) {
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    if (auto* button = dynamic_cast<engine::PushButton*>(node)) label = button->getTitleLabel();
    if (label != nullptr) label->setFontSize(label->getFontSize() - 1);
  }
}

// The first-run panel: shown, fitted to small screens, its next button in the device's language,
// and the other-apps button out of the way.
void showFirstRunPanel(PopupMenuCCB* popup) {
  engine::Node* panel = MyHelpers::findByTag(popup, kFirstRunPanelTag);
  if (panel != nullptr) panel->setVisible(true);
  if (MyHelpers::isUnder4InchDevice()) {
    if (panel != nullptr && !panel->getChildren().empty()) {
      scaleFont(dynamic_cast<engine::TextLabel*>(panel->getChildren().back()), 0.7f);
    }
    moveBy(MyHelpers::findByTag(popup, kSmallScreenMoveDownTag), -12);
    moveBy(MyHelpers::findByTag(popup, kFirstRunNextTag), 6);
    moveBy(MyHelpers::findByTag(popup, kSmallScreenMoveUpTag), 8);
  } else {
    moveBy(panel, -30);
  }
  engine::FrameAtlas::instance().addSheet(kWalkthroughSheet);
  if (auto* next = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(popup, kFirstRunNextTag))) {
    const bool japanese = engine::Device::language() == engine::Language::Japanese;
    const std::string frame = std::string("btn_next_") + (japanese ? "ja" : "en");
    next->setBackgroundForState(engine::NinePatch::createWithSpriteFrameName(frame),
                                engine::ButtonState::Normal);
    next->setBackgroundForState(engine::NinePatch::createWithSpriteFrameName(frame),
                                engine::ButtonState::Highlighted);
  }
  for (engine::Node* node : MyHelpers::findByTagAll(popup, GameLogic::kOtherAppsTag)) node->setVisible(false);
}

// Each kind's clear rate from the deal database; the chosen one tinted and marked.
void fillRates(PopupMenuCCB* popup, const std::vector<int>& kinds, int chosen) {
  DatabaseManager* db = DatabaseManager::getInstance();
  engine::Node* marker = MyHelpers::findByTag(popup, kMarkerTag);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* rate = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, kRateTag + row));
    if (rate == nullptr) continue;
    const float cleared = static_cast<float>(db->countClearedWinningDeals(kinds[i]));
    rate->setText(MyHelpers::formatString("%.1f%%", cleared / kDealsPerKind * 100.0f));
    rate->setVisible(true);
    if (row != chosen) continue;
    rate->setColor(kChosenColour);
    if (marker == nullptr) continue;
    const engine::Vec2 at = rate->getPosition();
    marker->setPosition(at.x, at.y - 0.3f * marker->getContentSize().height);
  }
}

}  // namespace

int GameLogic::selectedGameIndex() {
  const int count = static_cast<int>(Games::getGames().size());
  const int stored = MyUserDefault::getInstance()->getIntegerForKey(kSelectGameKey, 0);
  if (stored >= 0 && stored < count) return stored;
  MyHelpers::log("selectGame %d names no offered kind; the first offered kind is chosen", stored);
  return 0;
}

void GameLogic::gameSelectMenu(std::function<void(int)> callback) {
  PopupMenuCCB* popup = PopupMenuCCB::createLayer(kLayout);
  if (popup == nullptr) {
    MyHelpers::log("%s: the game-kind chooser could not be built", kLayout);
    return;
  }
  popup->callback = std::move(callback);
  const std::vector<int> kinds = Games::getGames();
  const int chosen = selectedGameIndex();
  fillNames(popup, kinds, chosen);
  if (PlayScene::firstFlow < 1) {
    if (engine::Device::language() != engine::Language::Japanese) otherAppsSmallerFont(popup);
  } else {
    showFirstRunPanel(popup);
  }
  fillRates(popup, kinds, chosen);
  MyHelpers::addPopupLayer(nullptr, popup);
}

void GameLogic::gameSelectMenu() {
  gameSelectMenu([](int tag) { onGameSelected(tag); });
}

void GameLogic::onGameSelected(int tag) {
  if (tag < 0) {
    // In the first-run guidance the chooser cannot be dismissed: closing it picks the first kind.
    if (PlayScene::firstFlow <= 0) return;
    tag = 0;
  }
  if (tag == kOtherAppsTag) {
    MyOSService::openRecommendPage();
    return;
  }
  const std::vector<int> kinds = Games::getGames();
  if (kinds.empty()) return;
  int index = tag;
  if (index >= static_cast<int>(kinds.size())) {
    // The first-run panel's next button, or any other tag with no kind of its own, goes on with
    // the kind that is marked.
    index = selectedGameIndex();
    MyHelpers::log("game-kind chooser: tag %d names no kind; kind index %d is started", tag, index);
  }
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  PlayScene::reportLoseIfPlaying();
  PlayScene::removeSaveGame();
  PlayScene::dealIndex = -1;
  MyUserDefault::getInstance()->setIntegerForKey(kSelectGameKey, index);
  PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kinds[static_cast<size_t>(index)], -1, -1, false, false);
}

}  // namespace Solitaire

// The records popup. Its figures come from the per-kind preference keys that the result screen and
// the start of a game write, and from the deal database's count of cleared deals.
#include "MyRecordScene.h"

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/AdService.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/HandlerTable.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupCharaAnime.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/GameUser.h"
#include "Classes/screens/PlayScene.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/VarFile.h"

namespace {

constexpr const char* kTag = "MyRecordScene";
constexpr const char* kLayout = "PopupMyRecord.ccbi";
// Both the "cleared/total" text and the bar's fill divide by this, so the two stay in step.
constexpr int kDealsPerKind = 1000;
constexpr float kSlideInSeconds = 0.15f;
constexpr float kSlideOutSeconds = 0.1f;

// Puts the kind into the key: "game.playCount.%d" with kind 3 reads "game.playCount.3". A missing
// key reads as 0, so a kind never played shows zeros.
int storedInt(const char* pattern, int kind) {
  return MyUserDefault::getInstance()->getIntegerForKey(MyHelpers::formatString(pattern, kind), 0);
}

bool storedBool(const char* pattern, int kind) {
  return MyUserDefault::getInstance()->getBoolForKey(MyHelpers::formatString(pattern, kind), false);
}

// Skips a label the layout did not bind, so the remaining figures are still written.
void setText(engine::TextLabel* label, const std::string& text) {
  if (label != nullptr) label->setText(text);
}

// The current streak, or an empty text when the kind's win flag is unset, whatever the stored
// count says.
std::string streakText(int kind) {
  if (!storedBool("game.win.%d", kind)) return "";
  const int wins = storedInt("game.serialwin.%d", kind);
  // The number comes first, then its word: a count of 1 takes the single-win word, 2 or more the
  // winning-streak word.
  return MyHelpers::formatString("%d", wins) + (wins <= 1 ? LocalizedString("勝") : LocalizedString("連勝"));
}

// The kind a saved game belongs to, -1 when its entry cannot be read.
int savedGameKind() {
  const engine::VarMap map = engine::VarFile::read(PlayScene::saveGamePath());
  const auto it = map.find("common.gameId2");
  // The type is checked before asInt, so a damaged or foreign entry yields -1, which the caller
  // compares with a real kind and finds unequal.
  if (it == map.end() || it->second.type() != engine::Var::Type::Int) return -1;
  return it->second.asInt();
}

}  // namespace

// The popup form: strips the layout's background and runs onLoad itself. The layer is not yet on
// any parent at that point; open or the caller adds it.
MyRecordScene* MyRecordScene::createLayer() {
  auto* layer = engine::createAutoreleased<MyRecordScene>();
  if (layer == nullptr) return nullptr;
  if (MyHelpers::addLocalizedCcbi(layer, kLayout) == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "PopupMyRecord.ccbi could not be read; no records");
    return nullptr;
  }
  // Decides later how the close button leaves and keeps this layer away from the banner.
  layer->mIsPopup = true;
  if (layer->background1 != nullptr) {
    // The popup lies over a screen that has its own background.
    if (engine::Node* holder = layer->background1->getParent()) holder->removeFromParent();
    // Cleared because their holder has left the tree; the null also makes onLoad skip
    // applyBackground.
    layer->background1 = nullptr;
    layer->background2 = nullptr;
  }
  layer->onLoad();
  return layer;
}

// The full-screen form: the layout goes straight on a new scene with the layer as its binding
// target, the background stays, and closing leads to the play scene.
engine::Scene* MyRecordScene::createScene() {
  auto* layer = engine::createAutoreleased<MyRecordScene>();
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = MyHelpers::createSceneWithCcbi(kLayout, layer);
  if (scene == nullptr) {
    engine::log(engine::LogPriority::Error, kTag, "PopupMyRecord.ccbi could not be read; no records");
    return nullptr;
  }
  MyHelpers::localizeStringAndFont(scene);
  MyHelpers::adjustLabelPosition(scene);
  // The layer is autoreleased, so the scene must take it as a child to keep it beyond this call.
  scene->addChild(layer);
  layer->onLoad();
  return scene;
}

// createLayer has already run onLoad, so callers must not run it again: the sound and the slide-in
// would start twice.
MyRecordScene* MyRecordScene::open(engine::Node* parent) {
  MyRecordScene* layer = createLayer();
  if (layer != nullptr) MyHelpers::addPopupLayer(parent, layer);
  return layer;
}

engine::ControlHandler MyRecordScene::resolveControl(engine::Object* target, const std::string& name) {
  static const HandlerTable::ControlRow<MyRecordScene> kHandlers[] = {
      {"onClickClose", &MyRecordScene::onClickClose},
      {"onClickPrev", &MyRecordScene::onClickPrev},
      {"onClickNext", &MyRecordScene::onClickNext},
  };
  return HandlerTable::find(this, target, kHandlers, name);
}

// Tries three tables in turn, one for each member type, and hands the node to bindTyped with the
// matching pointer. False means the name belongs to none of them.
bool MyRecordScene::bindMember(engine::Object* target, const std::string& name, engine::Node* node) {
  if (target != this) return false;
  constexpr const char* kFile = "Classes/MyRecordScene";
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  struct Label {
    const char* name;
    engine::TextLabel** member;
  };
  // Not static, unlike the handler table: the rows hold addresses of this instance's own members.
  // The names must match the layout letter for letter, "currentLabal" included.
  const Label labels[] = {{"titleLabel", &titleLabel},
                          {"clearedCountLabel", &clearedCountLabel},
                          {"clearedDealLabel", &clearedDealLabel},
                          {"playCountLabel", &playCountLabel},
                          {"timeLabel", &timeLabel},
                          {"scoreLabel", &scoreLabel},
                          {"maxLabel", &maxLabel},
                          {"currentLabal", &currentLabal}};
  for (const Label& label : labels) {
    if (name == label.name) return engine::bindTyped(node, *label.member, kFile, kFunction, 60);
  }
  struct Sprite {
    const char* name;
    engine::Sprite** member;
  };
  const Sprite sprites[] = {
      {"background1", &background1}, {"background2", &background2}, {"bar", &bar}, {"animeSpr", &animeSpr}};
  for (const Sprite& sprite : sprites) {
    if (name == sprite.name) return engine::bindTyped(node, *sprite.member, kFile, kFunction, 70);
  }
  struct Plain {
    const char* name;
    engine::Node** member;
  };
  const Plain nodes[] = {{"calendarParent", &calendarParent},
                         {"prevButton", &prevButton},
                         {"nextButton", &nextButton},
                         {"helpView", &helpView},
                         {"popup", &popup},
                         {"light", &light},
                         {"helpCloseButton", &helpCloseButton},
                         {"clearedCountParent", &clearedCountParent},
                         {"adParent", &adParent}};
  for (const Plain& plain : nodes) {
    if (name == plain.name) return engine::bindTyped(node, *plain.member, kFile, kFunction, 80);
  }
  return false;
}

void MyRecordScene::onLoad() {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  if (background1 != nullptr && background1->isVisible())
    PlayScene::applyBackground(background1, background2);
  // A stored index that names no offered kind falls back to the first (with a log line).
  mGameIndex = Solitaire::GameLogic::selectedGameIndex();
  applyPlayInfo();
  // The figures are already filled in, so a layout without this node only loses the slide.
  if (popup == nullptr || popup->getParent() == nullptr) return;
  // The layout's own position is where the slide ends, so it has to be read before the node is
  // moved.
  const engine::Vec2 target = popup->getPosition();
  const float parentWidth = popup->getParent()->getBoundingBox().size.width;
  // Starts below the parent: with a parent 640 wide and a popup 800 high this is (320, -400),
  // which puts the top edge of a centre-anchored popup exactly on the parent's bottom edge.
  popup->setPosition(parentWidth / 2, -popup->getBoundingBox().size.height / 2);
  popup->runAction(engine::act::glideTo(kSlideInSeconds, target));
}

// Plays that have finished, used as the base of the clear rate. With 10 plays and an open save of
// this kind it gives 9; a save of another kind leaves 10. Testing plays first keeps the result
// from going below zero and spares reading the save file.
int MyRecordScene::endedPlays(int kind, int plays) {
  // The running game was counted when it started; only a save of this very kind is still open.
  if (plays > 0 && PlayScene::isSaveGame() && savedGameKind() == kind) return plays - 1;
  return plays;
}

// Rewrites every figure for the kind at mGameIndex. onLoad and both arrow buttons end here, so a
// new figure needs adding only in this method. With no kinds offered, the labels keep their
// present text.
void MyRecordScene::applyPlayInfo() {
  const std::vector<int> kinds = Games::getGames();
  if (kinds.empty()) return;
  // An index outside the list returns to the first kind, which keeps the subscript below in range.
  if (mGameIndex < 0 || mGameIndex >= static_cast<int>(kinds.size())) mGameIndex = 0;
  const int kind = kinds[static_cast<size_t>(mGameIndex)];
  setText(titleLabel, Games::getGameName(kind));

  const int cleared = DatabaseManager::getInstance()->countClearedWinningDeals(kind);
  setText(clearedDealLabel, MyHelpers::formatString("%d/%d", cleared, kDealsPerKind));
  if (bar != nullptr) {
    engine::Rect rect = bar->getTextureRect();
    // The full width is the one of the first fill; later fills scale from it, not from the bar.
    if (mBarWidth == 0) mBarWidth = rect.size.width;
    // With a full width of 300 and 250 cleared deals the bar is cut to 75. The count is converted
    // to float first, so small counts still show a sliver.
    rect.size.width = static_cast<float>(cleared) * mBarWidth / static_cast<float>(kDealsPerKind);
    bar->setTextureRect(rect);
  }

  const int plays = storedInt("game.playCount.%d", kind);
  setText(playCountLabel, MyHelpers::formatString("%d", plays));
  const int clears = storedInt("game.clearCount.%d", kind);
  const int ended = endedPlays(kind, plays);
  // Clears over finished plays, cut to a whole percent: 2 of 3 gives 66, shown as "2(66%)". Zero
  // finished plays gives 0 instead of a division by zero.
  const int rate =
      ended == 0 ? 0 : static_cast<int>(static_cast<float>(clears) / static_cast<float>(ended) * 100.0f);
  setText(clearedCountLabel, MyHelpers::formatString("%d(%d%%)", clears, rate));

  // Mean seconds per cleared game, remainder dropped; without clears it is 0, which also avoids
  // dividing by zero. An average of 3725 is shown as 1:02:05, since 3725 / 60 is 62 minutes and 60
  // of them belong to the hour.
  const int average = clears == 0 ? 0 : storedInt("game.clearTotalTime.%d", kind) / clears;
  setText(timeLabel, MyHelpers::formatString("%d:%02d:%02d", average / 3600,
                                             average / 60 - 60 * (average / 3600), average % 60));
  const int score = clears == 0 ? 0 : storedInt("game.clearTotalPoint.%d", kind) / clears;
  setText(scoreLabel, MyHelpers::formatString("%d", score));
  setText(currentLabal, streakText(kind));
  setText(maxLabel, MyHelpers::formatString("%d", storedInt("game.serialwinmax.%d", kind)));
}

void MyRecordScene::anime() {
  PopupCharaAnime::runForever(animeSpr);
}

void MyRecordScene::onClickPrev(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  const int count = static_cast<int>(Games::getGames().size());
  if (count == 0) return;
  // Wraps round: with 5 kinds, index 0 goes to 4. Only this screen's index changes; the stored
  // selection is not written.
  mGameIndex = mGameIndex <= 0 ? count - 1 : mGameIndex - 1;
  applyPlayInfo();
}

void MyRecordScene::onClickNext(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  const int count = static_cast<int>(Games::getGames().size());
  if (count == 0) return;
  // The mirror of onClickPrev: from the last kind it returns to index 0.
  mGameIndex = mGameIndex >= count - 1 ? 0 : mGameIndex + 1;
  applyPlayInfo();
}

void MyRecordScene::onClickClose(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // A popup only leaves the screen beneath it; the full-screen form has to build the play scene to
  // go to.
  if (mIsPopup) {
    MyHelpers::removePopupLayer(this);
    return;
  }
  // Without a node to slide, the scene changes at once.
  if (popup == nullptr || popup->getParent() == nullptr) {
    if (engine::Scene* play = PlayScene::createScene()) MyHelpers::replaceScene(play);
    return;
  }
  const float parentWidth = popup->getParent()->getBoundingBox().size.width;
  // A popup 800 high ends at y -480. Half its height would only just hide a centre-anchored popup,
  // so the extra tenth carries it 80 past the edge.
  const engine::Vec2 out(parentWidth / 2, -0.6f * popup->getBoundingBox().size.height);
  // Captured by the last action to keep this layer alive until the slide has finished and the
  // scene is replaced.
  engine::Ref<MyRecordScene> self(this);
  popup->runAction(engine::act::chain({engine::act::glideTo(kSlideOutSeconds, out), engine::act::call([self] {
                                         if (engine::Scene* play = PlayScene::createScene())
                                           MyHelpers::replaceScene(play);
                                       })}));
}

void MyRecordScene::createAd() {
  if (mIsPopup || !GameUser::getInstance()->bannerUse || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  // A non-zero handle means a banner already exists, so it is moved to this screen's place instead
  // of a second one being created.
  if (sAdhandle != 0) {
    AdService::moveAd(sAdhandle, box.origin, box.size);
    return;
  }
  sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
}

void MyRecordScene::removeAllAd(bool withBanner) {
  // As a popup this layer creates no banner, so it removes none either, and the ads of the screen
  // beneath stay.
  if (mIsPopup) return;
  MyBaseScene::removeAllAd(withBanner);
}

// PlayResultScene: the deal's online ranking: the time posted (or the board only fetched), the
// player's place among all ranked players, the board's leader and both profile pictures.
#include "PlayResultScene.h"

#include <cmath>
#include <utility>

#include "Classes/cardgame/GameHelpers.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/player/GameUser.h"
#include "PlayScene.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"

namespace {

constexpr const char* kTag = "PlayResultScene";
constexpr unsigned int kPlaceColour = 0xFF664C00;
// A place beyond this is not shown at all.
constexpr int kLowestShownPlace = 999;
// The board's best counts as this clear when it lies within this of the time posted.
constexpr double kSameTime = 0.03;
constexpr int kDigits = 8;

bool rankingOn() {
  return GameOptions::getInstance()->rankingEnabled;
}

// A member shown as text: a string as it is, a whole number as its digits; else the default.
std::string textOf(const engine::JsonNode* object, const char* name, const std::string& defaultValue) {
  const engine::JsonNode* node = engine::jsonChild(object, name);
  if (node == nullptr) return defaultValue;
  if (node->type() == engine::JsonType::String) return node->stringValue();
  const double number = node->doubleValue();
  // Below 1e15 a double holds whole numbers exactly, so the cast loses nothing: 12.0 becomes "12",
  // while 12.5 and NaN fall through to the default.
  if (node->type() == engine::JsonType::Number && std::fabs(number) < 1e15 && std::floor(number) == number) {
    return MyHelpers::formatString("%lld", static_cast<long long>(number));
  }
  return defaultValue;
}

const engine::JsonNode* firstOfArray(const engine::JsonNode* reply, const char* name) {
  const engine::JsonNode* list = engine::jsonChild(reply, name);
  // A missing list or a value of another type gives null, which applyRanking takes as nothing to
  // show.
  if (list == nullptr || list->type() != engine::JsonType::Array) return nullptr;
  return list->firstChild();
}

void tint(const std::vector<engine::Sprite*>& row, engine::Color3B colour) {
  for (engine::Sprite* sprite : row) sprite->setColor(colour);
}

}  // namespace

void PlayResultScene::startRanking() {
  // At most one request is sent per screen. The null test also covers showPlace, which uses
  // rankingBack without testing it again.
  if (rankingBack == nullptr || mRankingAsked) return;
  const int board = Constant::RANKING::getLeaderBoardId(mGameId, mGameType, mStageIndex);
  // Stays hidden until showPlace has a place to show, so a failed or unanswered request leaves no
  // empty frame.
  rankingBack->setVisible(false);
  // Switching the ranking off only hides the view. The request below is still sent, so the clear
  // is posted all the same.
  if (!rankingOn()) {
    if (campImage != nullptr) campImage->setVisible(false);
    if (campParent != nullptr) campParent->setVisible(false);
  }
  if (board > 0 && mClearTime > 0) {
    mRankingAsked = true;
    const int key = Constant::RANKING::getLeaderBoardKey(mGameId, mGameType, PlayScene::dealId, -1);
    // The reply comes later, so the reference keeps this screen alive until then. It does not keep
    // it on display, which is why onRankingReply tests sCurrentScene.
    engine::Ref<PlayResultScene> self(this);
    // Copied at sending time, so the reply is treated according to the request that was made, even
    // if the member changes meanwhile.
    const bool posted = mRegisterRanking;
    auto reply = [self, posted](bool ok, const engine::JsonNode* root) {
      self->onRankingReply(ok, root, posted);
    };
    GameUser* user = GameUser::getInstance();
    if (posted) {
      user->registRanking(board, mClearTime, reply, key, mScore, mMoves);
    } else {
      user->getRanking(board, reply, key, true);
    }
  }
  // Hides the button only for a stage without a board; deals outside the stages keep it.
  if (board < 0 && mStageIndex >= 0 && leaderBoardButton != nullptr) leaderBoardButton->setVisible(false);
}

void PlayResultScene::onRankingReply(bool ok, const engine::JsonNode* reply, bool posted) {
  if (sCurrentScene != this) return;
  if (!ok || reply == nullptr) {
    engine::log(engine::LogPriority::Info, kTag, "no ranking answer; the ranking view stays hidden");
    return;
  }
  // Both pictures are hidden first, and applyRanking shows again just those whose entry is in the
  // reply.
  if (myImage != nullptr) myImage->setVisible(false);
  if (campImage != nullptr) campImage->setVisible(false);
  engine::FrameAtlas::instance().addSheet("08_result.plist");
  if (rankingOn()) {
    // A board that was only fetched says nothing about a new clear, so the place is shown after a
    // post alone.
    if (posted) showPlace(reply);
    applyRanking(firstOfArray(reply, "rankings"), "campImage", campImage,
                 {campTimeParent, campScoreParent, campMovesParent});
  }
  // Handled even with the ranking switched off. The empty node list means that only the picture is
  // set, with no digits.
  if (const engine::JsonNode* best = engine::jsonChild(reply, "myBest"))
    applyRanking(best, "myImage", myImage, {});
}

void PlayResultScene::showPlace(const engine::JsonNode* reply) {
  const GameHelpers::RegistRankingMyRank mine = GameHelpers::parseRegistRankingMyRank(reply);
  // An older, better time on the board is not this clear's place.
  if (mine.rank < 1 || mine.rank > kLowestShownPlace || !(std::fabs(mine.score - mClearTime) < kSameTime))
    return;
  if (myRankParent == nullptr || allCountParent == nullptr) return;
  const engine::Color3B colour = MyHelpers::color2Color3B(kPlaceColour);
  MyHelpers::applyNumberAndInitCenter(myRankParent, engine::Vec2(), kDigits, mRankSprites, mine.rank,
                                      "text2_l_%d");
  MyHelpers::applyCenterToRight(mRankSprites);
  tint(mRankSprites, colour);
  // The slash is part of the text, so 340 players give "/340" to be read after the place.
  MyHelpers::applyNumberAndInitCenter(allCountParent, engine::Vec2(), kDigits, mCountSprites,
                                      MyHelpers::formatString("/%d", mine.count), "textp_s_%d");
  MyHelpers::applyCenterToLeft(mCountSprites);
  tint(mCountSprites, colour);
  // Comes last, so every early return above leaves the frame hidden.
  rankingBack->setVisible(true);
}

void PlayResultScene::applyRanking(const engine::JsonNode* entry, const std::string& imageName,
                                   engine::Sprite* image, const std::vector<engine::Node*>& nodes) {
  if (entry == nullptr) return;
  if (image != nullptr) image->setVisible(true);
  const engine::JsonNode* ranks = engine::jsonChild(entry, "ranks");
  if (ranks == nullptr || ranks->type() != engine::JsonType::Object) return;
  std::string score = textOf(ranks, "score", "...");
  if (score.empty()) score = "...";
  // Drops an hour part of zero, once: "00:01:23" becomes "01:23" and "00:00:45" becomes "00:45".
  if (score.rfind("00:", 0) == 0) score = score.substr(3);
  const std::string texts[] = {score, textOf(ranks, "value", "0"), textOf(ranks, "value2", "0")};
  // Nodes and texts are paired by position, so the caller must pass the time, score and moves
  // parents in that order. Missing nodes are skipped without shifting the rest.
  for (size_t i = 0; i < nodes.size() && i < 3; ++i) {
    if (nodes[i] == nullptr) continue;
    std::vector<engine::Sprite*>& row = mLeaderSprites[i];
    MyHelpers::applyNumberAndInitCenter(nodes[i], engine::Vec2(), kDigits, row, texts[i], "text2_l_%d");
  }
  const std::string url = textOf(ranks, "image_url", "");
  // With no picture of the player's own, the sprite keeps the image it already has.
  if (url.empty() || url == Constant::RANKING::USER_DEF_IMAGE || image == nullptr) return;
  if (!GameUser::isRankingImagePath(url)) {
    engine::log(engine::LogPriority::Warn, kTag, "ranking picture path refused; no download");
    return;
  }
  downloadRankingImage(url, imageName, image);
}

void PlayResultScene::downloadRankingImage(const std::string& url, const std::string& imageName,
                                           engine::Sprite* image) {
  // The name is fixed per sprite, so each new picture overwrites the one of an earlier result.
  const std::string file = MyHelpers::getWritablePath() + imageName + ".png";
  // The download is written under a separate name, so a broken transfer does not end up as the
  // picture file.
  const std::string partial = file + ".part";
  // The changing time value makes each address different, which keeps a cache on the way from
  // answering with an old picture.
  const std::string address =
      Constant::RANKING::BASE_URL + url +
      MyHelpers::formatString("?dummy=%d", static_cast<int>(MyHelpers::getCurrentTime()));
  engine::Ref<PlayResultScene> self(this);
  engine::Ref<engine::Sprite> sprite(image);
  MyHelpers::download(address, {}, {}, partial, [self, sprite, file, partial](int status, bool written) {
    const bool taken = status == 200 && written && GameUser::takeDownloadedImage(partial, file);
    // The file name is the same for every player, so a texture still stored under it would show
    // the previous picture.
    engine::TextureStore::instance().remove(file);
    if (!taken || sCurrentScene != self.get()) return;
    // Measured before the texture is swapped, to keep the height on screen: a sprite shown 96 high
    // that gets a picture 192 high is scaled by 0.5.
    const float shownHeight = sprite->getBoundingBox().size.height;
    if (!MyHelpers::addTextureCache(file)) return;
    MyHelpers::replaceTexture(file, sprite.get());
    const float height = sprite->getContentSize().height;
    if (height > 0) sprite->setScale(shownHeight / height);
  });
}

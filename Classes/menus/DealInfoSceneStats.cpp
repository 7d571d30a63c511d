// The deal statistics request and its figures, the best-time text and the ranking rows that the deal
// information popup, the deal information toast and the deal chooser's panel share.
#include "DealInfoScene.h"

#include <vector>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyOSService.h"
#include "engine/core/Clock.h"
#include "engine/json/JsonTree.h"
#include "engine/layout/Binding.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"

namespace {
// Turns web replies into the texts, pictures and visibility of the deal panels. The statistics go
// from request through fromReply to show, where a missing or malformed reply becomes zeros. The
// ranking starts with resetRanking, which hides the rows and collects their image sprites, and
// ends with fillRanking, which passes each entry to applyRanking. A row becomes visible only after
// its texts are set, while its picture arrives later through a download. Replies are read through
// helpers that accept null and check types, so a bad shape ends in a default and not in a crash.
constexpr const char* kTag = "DealInfo";
constexpr int kNicknameTag = 2;
constexpr int kScoreTag = 3;

/// The named member as a count: a number, else 0 (a wrong type or a negative count is logged).
int countMember(const engine::JsonNode* node, const char* name) {
  const engine::JsonNode* member = node->child(name);
  // A missing member counts as 0 without a log line; only a wrong type or a negative number is
  // logged.
  if (member == nullptr) return 0;
  if (member->type() != engine::JsonType::Number) {
    engine::logf(engine::LogPriority::Warn, kTag, "deal statistics: \"%s\" is not a number; 0 is shown",
                 name);
    return 0;
  }
  const int value = member->intValue();
  if (value >= 0) return value;
  engine::logf(engine::LogPriority::Warn, kTag, "deal statistics: \"%s\" is negative; 0 is shown", name);
  return 0;
}

/// The named member's text: a string as it is, a number in its shortest form, else the default.
std::string textMember(const engine::JsonNode* node, const char* name) {
  const engine::JsonNode* member = node->child(name);
  // Empty text stands for missing, and callers test for it. A number such as 12.50 is returned as
  // "12.5".
  if (member == nullptr) return {};
  if (member->type() == engine::JsonType::String) return member->stringValue();
  if (member->type() == engine::JsonType::Number) return MyHelpers::formatString("%g", member->doubleValue());
  return {};
}

/// The entry's place: an int, or a decimal text; -1 otherwise.
int placeMember(const engine::JsonNode* node) {
  // A missing place becomes -1, which fillRanking shows as "---" like any other place below 1.
  const int place = MyHelpers::Json_getInt(node, "ranking", -1);
  return place;
}

void hide(engine::Node* node) {
  // Layout members stay null when a panel does not have them, so hiding one must accept null.
  if (node != nullptr) node->setVisible(false);
}
}  // namespace

// ---- The statistics ----

DealStatistics DealStatistics::fromReply(int status, const engine::JsonNode* root) {
  DealStatistics figures;
  if (status != 200 || root == nullptr) {
    engine::logf(engine::LogPriority::Info, kTag, "deal statistics: no usable reply (status %d)", status);
    return figures;
  }
  const engine::JsonNode* first = DealPanels::firstElement(root, "list");
  // Takes the result of firstElement unchecked, because objectMember answers null for a null node;
  // one test below covers both steps.
  const engine::JsonNode* data = DealPanels::objectMember(first, "gameDatas");
  if (data == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag, "deal statistics: the reply has no list[0].gameDatas");
    return figures;
  }
  figures.cleared = countMember(data, "userCount");
  // The larger count wins: 5 clears with 3 reported players gives 5 players, so the share cannot
  // exceed 100%.
  figures.players = std::max(figures.cleared, countMember(data, "userCount2"));
  return figures;
}

std::string DealStatistics::countText() const {
  return MyHelpers::formatString("%d/%d", cleared, players);
}

std::string DealStatistics::percentageText() const {
  // Also avoids dividing by zero.
  if (players < 1) return "0%";
  // For 2 clears among 3 players the share is 66.67, shown as "67%".
  const float share = static_cast<float>(cleared) / static_cast<float>(players) * 100.0f;
  return MyHelpers::formatString("%.0f%%", static_cast<double>(share));
}

float DealStatistics::countFontSize(const std::string& countText) {
  // "12345/67890" has 11 characters and gets 12; one more digit drops it to 10.5.
  return countText.size() <= 11 ? 12.0f : 10.5f;
}

void DealStatistics::show(engine::TextLabel* countLabel, engine::TextLabel* percentageLabel) const {
  if (countLabel != nullptr) {
    const std::string text = countText();
    countLabel->setText(text);
    countLabel->setFontSize(countFontSize(text));
    // The labels were hidden by hideFigures. After an unusable reply they appear as well, reading
    // "0/0" and "0%".
    countLabel->setVisible(true);
  }
  if (percentageLabel != nullptr) {
    percentageLabel->setText(percentageText());
    percentageLabel->setVisible(true);
  }
}

void DealStatistics::request(int kind, int serverId, MyHelpers::TreeReply reply) {
  const MyHelpers::RequestFields fields{
      {"appli_id", Constant::WAPI::APPLI_ID_DEAL},   {"game_key", MyHelpers::formatString("%d", kind)},
      {"access_key", Constant::WAPI::ACCESS_KEY},    {"game_data", MyHelpers::formatString("%d", serverId)},
      {"app_version", MyOSService::getAppVersion()},
  };
  // The reply callback is moved into the request and must not be used here afterwards.
  MyHelpers::postRequest(Constant::WAPI::BASE_URL_HTTP + Constant::WAPI::WAPI_GET_GAME_DATA, {}, fields,
                         std::move(reply));
}

// ---- Panels ----

namespace DealPanels {

const engine::JsonNode* objectMember(const engine::JsonNode* node, const std::string& name) {
  // Null is accepted so that lookups can be chained without a test between them.
  if (node == nullptr || node->type() != engine::JsonType::Object) return nullptr;
  const engine::JsonNode* member = node->child(name);
  if (member == nullptr || member->type() != engine::JsonType::Object) return nullptr;
  return member;
}

const engine::JsonNode* firstElement(const engine::JsonNode* node, const std::string& name) {
  if (node == nullptr || node->type() != engine::JsonType::Object) return nullptr;
  const engine::JsonNode* member = node->child(name);
  if (member == nullptr || member->type() != engine::JsonType::Array) return nullptr;
  // For an empty array this is null, the same answer as for a missing one.
  return member->firstChild();
}

std::string bestTimeText(int hundredths) {
  // Zero and negative values both mean that there is no best time.
  if (hundredths <= 0) return "---";
  // Whole stored hundredths: no floating-point step can lose one.
  const int seconds = hundredths / 100;
  // 8345 hundredths are 83 seconds and 45 hundredths, shown as "01:23.45". Minutes are not split
  // into hours, so 360000 reads "60:00.00".
  return MyHelpers::formatString("%02d:%02d.%02d", seconds / 60, seconds % 60, hundredths % 100);
}

int applyRanking(engine::Node* row, const engine::JsonNode* entry, const std::string& imageName,
                 engine::Sprite* image, const RowStyle& style) {
  if (image != nullptr) image->setVisible(true);
  const engine::JsonNode* ranks = objectMember(entry, "ranks");
  if (ranks == nullptr || row == nullptr) return -1;
  const std::string nickname = textMember(ranks, "user_nickname");
  std::string score = textMember(ranks, "score");
  const std::string imageUrl = textMember(ranks, "image_url");
  const int place = placeMember(ranks);
  // Drops an empty hour: "00:01:23.45" becomes "01:23.45", the form bestTimeText uses, while
  // "01:02:03.45" keeps its hour.
  if (score.rfind("00:", 0) == 0) score.erase(0, 3);
  auto* nicknameLabel = dynamic_cast<engine::TextLabel*>(row->getChildByTag(kNicknameTag));
  if (nicknameLabel == nullptr) return -1;
  nicknameLabel->setFontName(Constant::defaultFontName);
  nicknameLabel->setText(nickname);
  // An entry without a score leaves the label alone, so the player's row keeps the local time that
  // showBestTime wrote.
  if (!score.empty()) {
    auto* scoreLabel = dynamic_cast<engine::TextLabel*>(row->getChildByTag(kScoreTag));
    if (scoreLabel == nullptr) return -1;
    scoreLabel->setFontName(style.scoreFont);
    scoreLabel->setText(score);
  }
  // Only a path under the ranking root: anything else could name another host.
  if (!imageUrl.empty() && imageUrl != Constant::RANKING::USER_DEF_IMAGE && imageUrl[0] == '/' &&
      image != nullptr) {
    // Each row has a file name of its own, reused for every deal, so a new download replaces the
    // picture of the last one.
    const std::string path = engine::Files::instance().writablePath() + imageName + ".png";
    // The clock value makes the address differ from one second to the next, so a cache keyed by
    // address does not answer with an older picture.
    const std::string url = Constant::RANKING::BASE_URL + imageUrl +
                            MyHelpers::formatString("?dummy=%d", static_cast<int>(engine::Clock::now()));
    // Keeps the sprite alive until the download answers, even if its panel has been removed.
    engine::Ref<engine::Sprite> held(image);
    const auto loaded = style.imageLoaded;
    MyHelpers::download(url, {}, {}, path, [held, path, loaded](int, bool ok) {
      // The path is reused, so the texture cached under it may be an earlier player's picture. It
      // has to go before the callback loads the new file.
      engine::TextureStore::instance().remove(path);
      if (!ok || !loaded) return;
      loaded(held.get(), path);
    });
  } else if (!imageUrl.empty() && imageUrl[0] != '/') {
    engine::log(engine::LogPriority::Warn, kTag, "a ranking image outside the ranking root is not fetched");
  }
  // Reached only when the labels were found, so a row that could not be filled stays hidden.
  row->setVisible(true);
  return place;
}

}  // namespace DealPanels

// ---- The shared members ----

std::optional<bool> DealPanelMembers::bindPanelMember(const std::string& name, engine::Node* node,
                                                      const char* file, int line) {
  constexpr const char* kFunction = "onAssignCCBMemberVariable";
  // Each name is paired with the address of its member, so binding writes straight into the field.
  // A new shared node needs a row here.
  const std::pair<const char*, engine::Node**> nodes[] = {
      {"rankingMyScore", &rankingMyScore}, {"rankingFirst", &rankingFirst}, {"rankingSecond", &rankingSecond},
      {"rankingThird", &rankingThird},     {"ranking", &ranking},
  };
  for (const auto& [memberName, member] : nodes) {
    if (name == memberName) return engine::bindTyped(node, *member, file, kFunction, line);
  }
  // Labels have a table of their own because bindTyped checks the node against the type of the
  // member it fills.
  const std::pair<const char*, engine::TextLabel**> labels[] = {
      {"rankingMyScoreRankLabel", &rankingMyScoreRankLabel}, {"dealIdLabel", &dealIdLabel},
      {"clearedPercentageLabel", &clearedPercentageLabel},   {"playCountLabel", &playCountLabel},
      {"clearedCountInGameLabel", &clearedCountInGameLabel},
  };
  for (const auto& [memberName, member] : labels) {
    if (name == memberName) return engine::bindTyped(node, *member, file, kFunction, line);
  }
  return std::nullopt;
}

void DealPanelMembers::showDealNumber(int dealIndex) {
  if (dealIdLabel == nullptr) return;
  // The index starts at 0 and the shown number at 1: index 0 gives "#0001". Four digits is the
  // least width, so index 12344 gives "#12345".
  dealIdLabel->setText(MyHelpers::formatString("#%04d", dealIndex + 1));
  dealIdLabel->setFontName(Constant::defaultFontNameJaLarge);
}

void DealPanelMembers::hideFigures() {
  hide(clearedPercentageLabel);
  hide(playCountLabel);
}

void DealPanelMembers::resetRanking() {
  hideFigures();
  for (engine::Node* row : {rankingMyScore, rankingFirst, rankingSecond, rankingThird}) hide(row);
  if (ranking == nullptr) return;
  const std::vector<engine::Node*>& images = ranking->getChildren();
  // Position decides the owner: child 0 belongs to the player and 1 to 3 to the top three. A
  // missing child is stored as null, and that row is filled without a picture.
  for (size_t i = 0; i < 4; ++i) mRankImages[i] = i < images.size() ? images[i] : nullptr;
  // Starts at 1, leaving the player's picture as it is.
  for (size_t i = 1; i < 4; ++i) hide(mRankImages[i]);
}

// Only sets the text; the row itself stays hidden until the ranking reply fills it.
void DealPanelMembers::showBestTime(const std::string& time) {
  if (rankingMyScore == nullptr) return;
  auto* score = dynamic_cast<engine::TextLabel*>(rankingMyScore->getChildByTag(kScoreTag));
  if (score == nullptr) return;
  score->setFontName(Constant::defaultFontNameJaLarge);
  score->setText(time);
}

void DealPanelMembers::fillRanking(const engine::JsonNode* root, const DealPanels::RowStyle& style,
                                   bool revealPlace) {
  if (ranking != nullptr) ranking->setVisible(true);
  const engine::JsonNode* myBest = DealPanels::objectMember(root, "myBest");
  // Without the player's own entry the method stops here, and the top three are not filled either.
  if (myBest == nullptr) return;
  const int place = DealPanels::applyRanking(rankingMyScore, myBest, "rankingMyscore",
                                             dynamic_cast<engine::Sprite*>(mRankImages[0]), style);
  if (rankingMyScoreRankLabel != nullptr) {
    rankingMyScoreRankLabel->setFontName(Constant::defaultFontNameJaLarge);
    // Place 12 is shown as "12位"; -1 or 0 as "---".
    rankingMyScoreRankLabel->setText(
        place < 1 ? std::string("---") : MyHelpers::formatString("%d", place) + LocalizedString("位"));
    if (revealPlace) rankingMyScoreRankLabel->setVisible(true);
  }
  // The root cannot be null here, since a null one would have given no myBest above.
  const engine::JsonNode* rankings = root->child("rankings");
  if (rankings == nullptr || rankings->type() != engine::JsonType::Array) return;
  engine::Node* rows[3] = {rankingFirst, rankingSecond, rankingThird};
  const char* names[3] = {"rankingFirst", "rankingSecond", "rankingThird"};
  const engine::JsonNode* entry = rankings->firstChild();
  // At most three entries are used. With fewer, the remaining rows keep the hidden state from
  // resetRanking.
  for (int i = 0; i < 3 && entry != nullptr; ++i, entry = entry->nextSibling()) {
    // Image i + 1 goes with row i because image 0 is the player's. A child that is not a sprite
    // casts to null, and the row gets its texts only.
    DealPanels::applyRanking(rows[i], entry, names[i], dynamic_cast<engine::Sprite*>(mRankImages[i + 1]),
                             style);
  }
}

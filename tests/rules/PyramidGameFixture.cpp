// The real-game fixture: asset tree, generated card sheet, play screen, controller and driver.
#include "rules/PyramidGameFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "Classes/cardgame/TCard.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Node.h"
#include "engine/storage/Plist.h"

namespace pyramid_test {

namespace {

constexpr int kFrameW = 40, kFrameH = 60;

// 3 x 5 glyphs, one row per string, for the card pictures of the screenshots.
const std::map<char, std::vector<const char*>>& glyphs() {
  static const std::map<char, std::vector<const char*>> g = {
      {'A', {"010", "101", "111", "101", "101"}}, {'2', {"110", "001", "010", "100", "111"}},
      {'3', {"110", "001", "010", "001", "110"}}, {'4', {"101", "101", "111", "001", "001"}},
      {'5', {"111", "100", "110", "001", "110"}}, {'6', {"011", "100", "110", "101", "010"}},
      {'7', {"111", "001", "010", "010", "010"}}, {'8', {"010", "101", "010", "101", "010"}},
      {'9', {"010", "101", "011", "001", "110"}}, {'T', {"111", "010", "010", "010", "010"}},
      {'J', {"001", "001", "001", "101", "010"}}, {'Q', {"010", "101", "101", "110", "011"}},
      {'K', {"101", "110", "100", "110", "101"}}, {'s', {"010", "111", "111", "010", "111"}},
      {'h', {"101", "111", "111", "010", "000"}}, {'c', {"010", "111", "010", "111", "010"}},
      {'d', {"010", "111", "111", "111", "010"}}, {'X', {"101", "101", "010", "101", "101"}},
      {'O', {"111", "101", "101", "101", "111"}},
  };
  return g;
}

struct Canvas {
  int width, height;
  std::vector<uint8_t> rgba;
  Canvas(int w, int h) : width(w), height(h), rgba(std::size_t(w * h * 4), 0) {}
  void fill(int x0, int y0, int w, int h, engine::Color4B c) {
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
        uint8_t* p = &rgba[std::size_t((y * width + x) * 4)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
  }
  void glyph(char ch, int x0, int y0, int scale, engine::Color4B c) {
    const auto& rows = glyphs().at(ch);
    for (int r = 0; r < 5; ++r) {
      for (int k = 0; k < 3; ++k) {
        if (rows[std::size_t(r)][k] == '1') fill(x0 + k * scale, y0 + r * scale, scale, scale, c);
      }
    }
  }
};

void drawFace(Canvas& cv, int x, char rank, char suit, bool red) {
  const engine::Color4B ink = red ? engine::Color4B(200, 20, 30, 255) : engine::Color4B(20, 20, 20, 255);
  cv.fill(x, 0, kFrameW, kFrameH, engine::Color4B(90, 90, 90, 255));
  cv.fill(x + 1, 1, kFrameW - 2, kFrameH - 2, engine::Color4B(250, 250, 245, 255));
  cv.glyph(rank, x + 3, 3, 3, ink);
  cv.glyph(suit, x + 3, 21, 3, ink);
  cv.glyph(rank, x + 22, 33, 5, ink);
}

}  // namespace

void PyramidGameTest::writeCardSheet() {
  const char ranks[] = "A23456789TJQK";
  const char suits[] = "shcd";
  std::vector<std::string> names;
  for (int s = 0; s < 4; ++s) {
    for (int n = 1; n <= 13; ++n) names.push_back(std::string("crd_") + suits[s] + "_" + std::to_string(n));
  }
  const std::vector<std::string> extra = {"card_back_0", "crd_space_redeal_ok", "crd_space_redeal_ng",
                                          "bg_stocknum", "card_tap_highlight"};
  names.insert(names.end(), extra.begin(), extra.end());
  Canvas cv(kFrameW * int(names.size()), kFrameH);
  engine::VarMap frames;
  for (int i = 0; i < int(names.size()); ++i) {
    const int x = i * kFrameW;
    if (i < 52) {
      drawFace(cv, x, ranks[i % 13], suits[i / 13], (i / 13) % 2 == 1);
    } else if (names[std::size_t(i)] == "card_back_0") {
      cv.fill(x, 0, kFrameW, kFrameH, engine::Color4B(240, 240, 240, 255));
      cv.fill(x + 3, 3, kFrameW - 6, kFrameH - 6, engine::Color4B(30, 70, 170, 255));
      for (int y = 6; y < kFrameH - 6; y += 6)
        cv.fill(x + 6, y, kFrameW - 12, 2, engine::Color4B(80, 120, 220, 255));
    } else if (names[std::size_t(i)] == "bg_stocknum" || names[std::size_t(i)] == "card_tap_highlight") {
      // Small badges: only the top-left corner of the frame is drawn.
      cv.fill(x, 0, 20, 12, engine::Color4B(40, 40, 40, 200));
    } else {
      const bool ok = names[std::size_t(i)] == "crd_space_redeal_ok";
      const engine::Color4B c = ok ? engine::Color4B(40, 160, 60, 255) : engine::Color4B(190, 40, 40, 255);
      cv.fill(x, 0, kFrameW, kFrameH, c);
      cv.fill(x + 3, 3, kFrameW - 6, kFrameH - 6, engine::Color4B(0, 90, 40, 255));
      cv.glyph(ok ? 'O' : 'X', x + 12, 22, 5, c);
    }
    engine::VarMap dict;
    const bool badge =
        names[std::size_t(i)] == "bg_stocknum" || names[std::size_t(i)] == "card_tap_highlight";
    const std::string size = badge ? "{20,12}" : "{40,60}";
    dict["frame"] = "{{" + std::to_string(x) + ",0}," + size + "}";
    dict["offset"] = "{0,0}";
    dict["rotated"] = false;
    dict["sourceSize"] = size;
    frames[names[std::size_t(i)]] = dict;
  }
  engine::Image* image = engine::Image::createWithPixels(cv.width, cv.height, std::move(cv.rgba));
  const std::string png = folder.file("Published/card1.png");
  std::filesystem::create_directories(folder.file("Published"));
  ASSERT_TRUE(image != nullptr && image->savePng(png, true));
  engine::VarMap metadata;
  metadata["format"] = 2;
  metadata["textureFileName"] = "card1.png";
  engine::VarMap root;
  root["frames"] = frames;
  root["metadata"] = metadata;
  folder.write("Published/card1.plist", engine::Plist::serialize(engine::Var(root)));
}

void PyramidGameTest::SetUp() {
  engine::Files& files = engine::Files::instance();
  files.setAssetRoot(folder.path());
  files.setSearchPaths({"Published"});
  files.setResolutionOrder({});
  files.setWritablePath(folder.file("writable/"));
  std::filesystem::create_directories(folder.file("writable"));
  TCard::releaseCardImage();
  writeCardSheet();
  SolitaireOptions* options = SolitaireOptions::getInstance();
  // Moves come only from the driver, so a stored solution plays exactly as written.
  options->enableAutoOpenStock = false;
  options->stockLocate = 0;
}

void PyramidGameTest::TearDown() {
  finish();
  TCard::releaseCardImage();
  engine::ReleasePool::instance().drain();
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
}

Pyramid* PyramidGameTest::start(int kind, const std::string& deal, const engine::VarMap* saved) {
  finish();
  return launch(kind, new DealtPyramid(kind, deal), saved);
}

Pyramid* PyramidGameTest::startReplay(int kind, ReplaySource source, const std::string& deal,
                                      const std::string& moves) {
  finish();
  // The play screen is opened for a replay; the controller hands its flags to the game it makes.
  PlayScene::autoPlay = true;
  PlayScene::demoPlay = source == ReplaySource::Demonstration;
  if (source == ReplaySource::Fetched) {
    Solitaire::GameLogic::autoPlayDeal = deal;
    Solitaire::GameLogic::autoPlayData = moves;
  }
  return launch(kind, nullptr, nullptr);
}

float PyramidGameTest::runUntilCleared(float maxSeconds) {
  float t = 0;
  for (; t < maxSeconds && game != nullptr && !game->cleared; t += 0.05f)
    engine::Runtime::instance().step(0.05f);
  return t;
}

Pyramid* PyramidGameTest::launch(int kind, Pyramid* pyramid, const engine::VarMap* saved) {
  // A phone-sized window: the card width comes from its width.
  table.openScreen(engine::Size(kBoardWidth, kBoardHeight), play_test::PlayTable::View::Phone, 0.05f);
  if (saved != nullptr) scene->mSavedGame = *saved;
  table.makeController(kind, -1, -1, pyramid);
  logic->setup();
  game = dynamic_cast<Pyramid*>(logic->mCardGame);
  if (game == nullptr) {
    ADD_FAILURE() << "no Pyramid for kind " << kind;
    return nullptr;
  }
  // The controller's begin step comes 2 s after the set-up; a replay's first move comes later.
  settle(game->autoPlayMode ? 2.0f : 3.0f);
  logic->start();
  game->startGame();
  if (saved != nullptr) game->restoreGame(*saved);
  if (!game->autoPlayMode) settle(0.1f);
  return game;
}

void PyramidGameTest::finish() {
  table.close();
  game = nullptr;
}

void PyramidGameTest::settle(float seconds) {
  for (float t = 0; t < seconds; t += 0.05f) engine::Runtime::instance().step(0.05f);
}

void PyramidGameTest::tap(TCard* card) {
  ASSERT_NE(card, nullptr);
  const engine::Vec2 at = card->getPosition();
  TCard* found = game->findTapCard(at.x, at.y);
  ASSERT_EQ(found, card) << "tap at card " << card->key << " (pile " << card->getListType() << ", value1 "
                         << card->getValue1() << ") finds "
                         << (found != nullptr ? std::to_string(found->key) + " of pile " +
                                                    std::to_string(found->getListType())
                                              : std::string("nothing"))
                         << " at " << at.x << "," << at.y << " stock " << game->getLeftoverPoint().x << ","
                         << game->getLeftoverPoint().y << " waste " << game->leftoverOpenCards.size();
  game->preMoveCard();
  game->preSingleTap(found);
  game->onSingleTap(found);
  game->afterOnSingleTap();
  settle();
}

bool PyramidGameTest::drop(TCard* card, TCard* target) {
  const engine::Vec2 from = card->getPosition();
  EXPECT_EQ(game->findDragCardArray(from.x, from.y), CardList{card})
      << "drag at the card picks up another one";
  return dropIfHit(card, target);
}

bool PyramidGameTest::tapIfHit(TCard* card) {
  const engine::Vec2 at = card->getPosition();
  if (game->findTapCard(at.x, at.y) != card) return false;
  game->preMoveCard();
  game->preSingleTap(card);
  game->onSingleTap(card);
  game->afterOnSingleTap();
  settle();
  return true;
}

bool PyramidGameTest::dropIfHit(TCard* card, TCard* target) {
  const engine::Vec2 from = card->getPosition();
  CardList dragged = game->findDragCardArray(from.x, from.y);
  if (dragged != CardList{card}) return false;
  game->onDragStart(card);
  const engine::Vec2 to = target->getPosition();
  card->setPosition(to);
  TCard* found = game->findDropCard(card, to.x, to.y);
  bool taken = false;
  if (found == target) {
    game->preMoveCard();
    taken = game->onDrop(dragged, found);
    if (taken) game->afterOnDrop();
  }
  if (!taken) {
    card->setPosition(from);
    game->afterCancelDrag();
  }
  settle();
  return taken;
}

int PyramidGameTest::undoRecordCount() {
  int n = 0;
  for (const MyUndoManager::MyUndoUnit* unit : CardGame::mUndoManager.units) n += int(unit->items.size());
  return n;
}

void PyramidGameTest::play(const AutoPlayManager::PlayItem& m) {
  auto pile = [&](int type) -> CardList& {
    return type == CardGame::LISTTYPE_SHUFFLE ? game->pyramidCards : game->leftoverOpenCards;
  };
  if (m.fromType == CardGame::LISTTYPE_LEFTOVER || m.toType == CardGame::LISTTYPE_LEFTOVER) {
    ASSERT_FALSE(game->leftoverCards.empty());
    const int top = int(game->leftoverCards.size()) - 1;
    if (m.fromType == CardGame::LISTTYPE_LEFTOVER && stockDraws == StockDraws::SkipGameMadeDraws &&
        int(m.fromCard) > top) {
      // The game turned this card over by itself: it lies on the waste where the list expects it.
      ASSERT_GT(int(game->leftoverOpenCards.size()), int(m.toCard)) << "a skipped draw left the waste short";
      ++skippedDraws;
      return;
    }
    if (m.fromType == CardGame::LISTTYPE_LEFTOVER) {
      ASSERT_EQ(int(m.fromCard), top);
    }
    tap(game->leftoverCards.back());
    return;
  }
  ASSERT_EQ(int(m.toType), int(CardGame::LISTTYPE_ALIGNMENT));
  CardList& from = pile(m.fromType);
  ASSERT_LT(int(m.fromCard), int(from.size()));
  TCard* card = from[m.fromCard];
  if (!m.hasWith()) {
    tap(card);
    return;
  }
  CardList& with = pile(m.withType);
  ASSERT_LT(int(m.withCard), int(with.size()));
  ASSERT_TRUE(drop(card, with[m.withCard]));
}

std::size_t PyramidGameTest::playAll(const std::vector<AutoPlayManager::PlayItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (game->cleared) {
      ADD_FAILURE() << "cleared early at move " << i;
      return i;
    }
    play(items[i]);
    if (HasFatalFailure()) return i;
  }
  return items.size();
}

TableState PyramidGameTest::state() const {
  TableState s;
  s.restLeftover = game->restLeftover;
  s.score = game->scorePoint;
  auto positionIn = [](const CardList& pile, TCard* c) {
    return int(std::find(pile.begin(), pile.end(), c) - pile.begin());
  };
  for (TCard* c : game->allCards) {
    CardPlace p{c->key, c->getListType(), c->getListIndex(), c->getValue1(), c->isOpen(), c->touchable, -1};
    if (p.listType == CardGame::LISTTYPE_LEFTOVER) p.pilePosition = positionIn(game->leftoverCards, c);
    if (p.listType == CardGame::LISTTYPE_LEFTOVEROPEN)
      p.pilePosition = positionIn(game->leftoverOpenCards, c);
    if (p.listType == CardGame::LISTTYPE_ALIGNMENT) p.pilePosition = positionIn(game->alignmentCards, c);
    s.cards.push_back(p);
  }
  std::sort(s.cards.begin(), s.cards.end(),
            [](const CardPlace& a, const CardPlace& b) { return a.key < b.key; });
  return s;
}

std::vector<AutoPlayManager::PlayItem> PyramidGameTest::moves(const std::string& text) {
  AutoPlayManager m;
  EXPECT_TRUE(m.load(text)) << text;
  return m.playItems;
}

std::string PyramidGameTest::dealWith(const std::map<int, std::string>& placed) {
  const char ranks[] = "123456789ABCD";
  std::vector<std::string> rest;
  for (int s = 0; s < 4; ++s) {
    for (int n = 0; n < 13; ++n) {
      const std::string card = std::string(1, char('0' + s)) + ranks[n];
      bool used = false;
      for (const auto& [at, c] : placed) used = used || c == card;
      if (!used) rest.push_back(card);
    }
  }
  std::string out = "N";
  std::size_t next = 0;
  for (int i = 0; i < 52; ++i) {
    auto it = placed.find(i);
    out += it != placed.end() ? it->second : rest.at(next++);
  }
  return out;
}

std::string PyramidGameTest::quietDealWith(const std::map<int, std::string>& chosen) {
  const char* covered[] = {"0D", "1D", "2D", "3D", "0C", "1C", "2C", "3C", "0B", "1B", "2B",
                           "3B", "0A", "1A", "2A", "3A", "09", "19", "29", "39", "32"};
  const char* base[] = {"01", "11", "21", "31", "02", "12", "22"};
  std::map<int, std::string> placed;
  for (int i = 0; i < 21; ++i) placed[i] = covered[i];
  for (int i = 0; i < 7; ++i) placed[21 + i] = base[i];
  const std::string quiet = dealWith(placed);
  std::vector<std::string> cards;
  for (std::size_t i = 1; i + 1 < quiet.size(); i += 2) cards.push_back(quiet.substr(i, 2));
  for (const auto& [position, card] : chosen) {
    for (std::size_t q = 0; q < cards.size(); ++q) {
      if (cards[q] != card) continue;
      std::swap(cards[q], cards[std::size_t(position)]);
      break;
    }
  }
  std::string out = "N";
  for (const std::string& c : cards) out += c;
  return out;
}

CardList PyramidGameTest::dealOrder() const {
  CardList out(game->pyramidCards.begin(), game->pyramidCards.end());
  for (std::size_t k = game->leftoverCards.size(); k-- > 1;) out.push_back(game->leftoverCards[k]);
  return out;
}

}  // namespace pyramid_test

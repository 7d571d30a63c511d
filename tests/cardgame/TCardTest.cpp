// The card: picture names, face changes and their undo records, hit tests and the save record.
#include <gtest/gtest.h>

#include <climits>

#include "CardGameTestFixture.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"

namespace cardtest {
namespace {

TEST_F(CardGameTest, PictureNamesFollowFaceAndDesign) {
  GameOptions* options = GameOptions::getInstance();
  // The options object is shared, so both design numbers are kept here and put back at the end for
  // the tests that follow.
  const int back = options->cardBackNo;
  const int front = options->cardNo;
  // The arguments are face up, number and suit type: type 1 gives the letter h and type 0 the
  // letter s.
  EXPECT_EQ(TCard::getTypeName(true, 12, 1), "crd_h_12");
  EXPECT_EQ(TCard::getTypeName(true, 1, 0), "crd_s_1");
  options->cardBackNo = 2;
  EXPECT_EQ(TCard::getTypeName(false, 12, 1), "card_back_2");
  // Built-in backs use their number as it stands, but a downloaded one is named one higher, 98
  // giving 99. With front design 5 the back is a file in the writable folder; once the front is 98
  // as well, it is a plain frame name.
  options->cardBackNo = 98;
  options->cardNo = 5;
  EXPECT_EQ(TCard::getTypeName(false, 12, 1), MyHelpers::getWritablePath() + "card_back_99.png");
  options->cardNo = 98;
  EXPECT_EQ(TCard::getTypeName(false, 12, 1), "card_back_99");
  // Number 0 with type -5 is the redeal mark, which has the same picture whether open or closed.
  EXPECT_EQ(TCard::getTypeName(true, 0, -5), "crd_space_redeal_ok");
  EXPECT_EQ(TCard::getTypeName(false, 0, -5), "crd_space_redeal_ok");
  options->cardBackNo = back;
  options->cardNo = front;
}

// A design number is outside input (a preference file, a restore document): one outside the
// designs that exist names the default design, and no number overflows the file number it makes.
TEST_F(CardGameTest, DesignNumbersOutsideTheDesignsNameTheDefaultDesign) {
  // The names are written without a folder; the loop puts the writable path in front where the
  // design is a downloaded one.
  struct Row {
    int design;
    const char* front;  // the card-face sheet
    const char* back;   // the face-down picture (with the built-in front)
    const char* file;   // the downloaded card-back file
  };
  const std::string w = MyHelpers::getWritablePath();
  // The rows surround both ends of the valid range. INT_MAX matters because adding one to it for
  // the file number would be signed overflow, so the range has to be checked before the sum.
  const Row rows[] = {
      {-1, "card1.plist", "card_back_0", "card_back_0.png"},
      {0, "card1.plist", "card_back_0", "card_back_0.png"},
      {GameOptions::kLastDesign, "card99.plist", "card_back_99.png", "card_back_99.png"},
      {GameOptions::kLastDesign + 1, "card1.plist", "card_back_0", "card_back_0.png"},
      {INT_MAX, "card1.plist", "card_back_0", "card_back_0.png"},
      {INT_MIN, "card1.plist", "card_back_0", "card_back_0.png"},
  };
  GameOptions* options = GameOptions::getInstance();
  const int back = options->cardBackNo;
  const int front = options->cardNo;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.design);
    // Only the row for the last design names downloaded files, so it alone expects the writable
    // path.
    const bool downloaded = row.design == GameOptions::kLastDesign;
    EXPECT_EQ(GameOptions::designSheetName(GameOptions::kCardKey, row.design),
              (downloaded ? w : "") + row.front);
    EXPECT_EQ(GameOptions::designSheetName(GameOptions::kBackgroundKey, row.design),
              (downloaded ? w + "background99" : std::string("background1")) + ".plist");
    EXPECT_EQ(GameOptions::cardBackFilePath(row.design), w + row.file);
    // One number is held at 0 while the other varies, so a bad back design and a bad front design
    // are tested apart.
    options->cardNo = 0;
    options->cardBackNo = row.design;
    EXPECT_EQ(TCard::getTypeName(false, 12, 1), (downloaded ? w : "") + row.back);
    options->cardNo = row.design;
    options->cardBackNo = 0;
    EXPECT_EQ(TCard::getTypeName(false, 12, 1), "card_back_0");
  }
  // The checks above do not leave the test when they fail, so the shared options are put back in
  // that case too.
  options->cardBackNo = back;
  options->cardNo = front;
}

TEST_F(CardGameTest, CardWithMissingBackFallsBackToTheBuiltInOne) {
  GameOptions* options = GameOptions::getInstance();
  const int back = options->cardBackNo;
  options->cardBackNo = 7;  // a downloaded back whose file is gone
  TCard* card = TCard::create(3, 2);
  // Put back before the fatal check, which would otherwise leave the test with back 7 still
  // chosen. The card has picked its picture by then.
  options->cardBackNo = back;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getSpriteFrameName(), "card_back_0");
}

TEST_F(CardGameTest, FaceChangesRecordOnlyRealChanges) {
  deal();
  // Face changes go into the shared undo manager, so a unit has to be open to catch them.
  CardGame::mUndoManager.startUndoSession();
  TCard* card = TCard::create(12, 1);
  card->key = 12;
  card->toOpen();
  // The card is already open, so this second call adds no record and the unit still holds one.
  card->toOpen();
  EXPECT_EQ(CardGame::mUndoManager.units.back()->items.size(), 1u);
  // With this table number set, toClose leaves the card open. As nothing changed, no record is
  // added either.
  card->tableNo = 1;
  card->toClose();
  EXPECT_TRUE(card->isOpen());
  EXPECT_EQ(CardGame::mUndoManager.units.back()->items.size(), 1u);
}

TEST_F(CardGameTest, SaveRecordRoundTripsWithoutUndoRecords) {
  deal();
  TCard* card = TCard::create(12, 1);
  card->key = 12;
  card->listIndex = 3;
  card->touchable = true;
  card->open = true;
  const engine::VarMap expected{{"no", 12},     {"type", 1},      {"value1", 0},   {"touchable", true},
                                {"open", true}, {"listIndex", 3}, {"listType", 0}, {"key", 12}};
  EXPECT_EQ(card->toValue(), expected);
  // The session is opened before fromValue so that a record made by the face change would show up
  // in the unit. Loading a saved card must not become an undoable step.
  CardGame::mUndoManager.startUndoSession();
  engine::VarMap closed = expected;
  closed["open"] = false;
  card->fromValue(closed);
  EXPECT_FALSE(card->isOpen());
  EXPECT_TRUE(CardGame::mUndoManager.isCurrentUnitEmpty());
}

TEST_F(CardGameTest, HitTestsAndColours) {
  deal();
  TCard* card = TCard::create(1, 4);
  // The shared sizes are set to fix the hit range: (41 + 6) / 2, rounded down, is 23. A point 22.9
  // left of the centre hits and one at 23.0 misses.
  TCard::setStandardWidth(41);
  TCard::STANDARD_GAP = 6;
  card->setPosition(100, 100);
  EXPECT_TRUE(card->containsX(100 - 22.9f));
  EXPECT_FALSE(card->containsX(100 - 23.0f));
  // An untouchable card is not hit even at its own centre.
  card->touchable = false;
  EXPECT_FALSE(card->contains(100, 100));
  // Suit type 4 counts as neither colour, so code must not take "not red" to mean black.
  EXPECT_FALSE(card->isRed());
  EXPECT_FALSE(card->isBlack());
  // The height follows the width at 1.5 times: 40 gives 60.
  TCard::setStandardWidth(40);
  EXPECT_FLOAT_EQ(TCard::width, 40);
  EXPECT_FLOAT_EQ(TCard::height, 60);
}

TEST_F(CardGameTest, SecondHintWithinASecondDoesNothing) {
  TestTableGame* game = deal(Screen::Live);
  run(3);
  CardList cards = {game->columns[0].back()};
  TCard::showHint(cards);
  EXPECT_TRUE(TCard::inHint);
  EXPECT_EQ(cards[0]->getColor(), engine::Color3B(153, 153, 255));
  // The first hint is still running, so this call must neither restart nor end it. After a further
  // 1.1 the flag is down and the tint is back to white.
  TCard::showHint(cards);
  run(1.1);
  EXPECT_FALSE(TCard::inHint);
  EXPECT_EQ(cards[0]->getColor(), engine::Color3B(255, 255, 255));
}

}  // namespace
}  // namespace cardtest

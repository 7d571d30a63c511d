// The own-items inventory: its text form both ways, and the fetch, save, use and add answers with
// and without a user id.
#include "Classes/player/GameUser.h"

#include <gtest/gtest.h>

#include <optional>

#include "player/OnlineTestSupport.h"

namespace {

using Items = GameUser::OwnItems;

// The fetch refreshes the server time, so the cases run beside the scripted service.
class GameUserItemsTest : public online_test::OnlineTest {
 protected:
  static GameUser::GameItem item(int a, int b, int c, int d) { return GameUser::GameItem{a, b, c, d}; }
  static bool same(const GameUser::GameItem& x, const GameUser::GameItem& y) {
    return x.kind == y.kind && x.itemId == y.itemId && x.count == y.count && x.value == y.value;
  }
};

// The items go in as 7 and then 5 but come out as 5 and then 7, so the order comes from the key
// and not from insertion. Each piece is kind, itemId, count and value joined by underscores and
// closed by a comma, and an empty inventory gives an empty string.
TEST_F(GameUserItemsTest, TheTextFormListsItemsInKeyOrderAndReadsBack) {
  GameUser* user = GameUser::restart();
  user->ownItems[7] = item(1, 7, 0, 3);
  user->ownItems[5] = item(2, 5, 9, 9);
  const std::string text = user->itemsToString();
  EXPECT_EQ(text, "2_5_9_9,1_7_0_3,");
  const Items back = GameUser::stringToItems(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(same(back.at(5), item(2, 5, 9, 9)));
  EXPECT_TRUE(same(back.at(7), item(1, 7, 0, 3)));
  user->ownItems.clear();
  EXPECT_EQ(user->itemsToString(), "");
}

TEST_F(GameUserItemsTest, PiecesThatDoNotReadAreSkipped) {
  // The dashed piece still yields an item, while three numbers or letters yield none. A last piece
  // needs no closing comma, and the empty pieces in ",,1_3_3_3" are passed over without losing the
  // one behind them.
  const struct {
    const char* text;
    size_t count;
  } cases[] = {{"1-2-3-4", 1},          {"1_2_3", 0},    {"", 0}, {"a_b_c_d,", 0},
               {"1_2_3_4,9_2_8_7,", 1}, {",,1_3_3_3", 1}};
  for (const auto& c : cases) EXPECT_EQ(GameUser::stringToItems(c.text).size(), c.count) << c.text;
  // The second number is the map key, so 1_2_3_4 and 9_2_8_7 both land on key 2. One entry
  // remains, and its kind is 9.
  EXPECT_EQ(GameUser::stringToItems("1_2_3_4,9_2_8_7,").at(2).kind, 9)
      << "a later piece with the same key wins";
}

TEST_F(GameUserItemsTest, WithoutAUserIdTheItemsAreUnavailableAndSavesStaySilent) {
  GameUser* user = GameUser::restart();
  user->userId.clear();
  std::optional<bool> fetched;
  user->getOwnItems([&](bool ok, const Items& items) {
    fetched = ok;
    EXPECT_TRUE(items.empty());
  });
  // There is no settle() before this check: without an id the answer arrives while getOwnItems is
  // still running.
  EXPECT_EQ(fetched, std::optional<bool>(false));
  EXPECT_TRUE(user->ownItemsUnavailable);
  bool called = false;
  user->saveOwnItem([&](bool) { called = true; });
  user->useOwnItem(item(1, 2, 3, 4), [&](bool) { called = true; });
  EXPECT_FALSE(called) << "save and use answer nothing while unavailable";
  std::optional<bool> added;
  // Unlike save and use, adding does answer while the items are unavailable, with false, even for
  // an empty list.
  user->addOwnItems({}, [&](bool ok) { added = ok; });
  EXPECT_EQ(added, std::optional<bool>(false));
  // The registration flow clears the flag after its own fetch.
  user->ownItemsUnavailable = false;
  std::optional<bool> saved;
  user->saveOwnItem([&](bool ok) { saved = ok; });
  // The user id is still empty here, so it is the flag and not the id that holds saveOwnItem back.
  EXPECT_EQ(saved, std::optional<bool>(true));
}

TEST_F(GameUserItemsTest, WithAUserIdTheFetchAnswersAnEmptyInventory) {
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  // Whatever the server time answers, the fetch answers an empty inventory once it has.
  const Case cases[] = {
      {"ret 0", R"({"ret":0,"date":"2014-05-06","time":"12:34:56"})", 200},
      {"an unknown user", R"({"ret":1,"date":"2014-05-06","time":"12:34:56"})", 200},
      {"status 500", "", 500},
  };
  storeRegisteredId();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopping the service and clearing its replies gives every case its own request count, which
    // the check for exactly one time request relies on.
    service.stop();
    service.replies().clear();
    reply(online_test::kTimePath, c.body, c.status);
    start();
    GameUser* user = GameUser::restart();
    ASSERT_EQ(user->userId, online_test::kUserId);
    std::optional<bool> fetched;
    user->getOwnItems([&](bool ok, const Items& items) {
      fetched = ok;
      EXPECT_TRUE(items.empty());
    });
    EXPECT_FALSE(fetched.has_value()) << "not before the server time has answered";
    settle();
    EXPECT_EQ(fetched, std::optional<bool>(true));
    EXPECT_EQ(sent(online_test::kTimePath), 1u);
  }
}

}  // namespace

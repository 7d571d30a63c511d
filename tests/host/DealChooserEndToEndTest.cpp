// The deal chooser in the whole app, headless on the manual clock, every gesture through the host's
// touch path: two flicks to the third page, a deal tapped once to select it and again to start it;
// the play screen deals that deal's stored cards, its stored solution clears it, and back in the
// chooser the deal's square shows open. And the game kind chosen in one run is the next run's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "engine/scene/TextLabel.h"
#include "host/EndToEnd.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

constexpr int kKind = 5;
constexpr int kFinger = 3000;
constexpr int kPage = 2;
constexpr int kSquare = 37;
constexpr int kDeal = kPage * 100 + kSquare;
// More than the screen's click guard (0.5 s) and its page slide (0.3 s), in 25 ms frames.
constexpr long kSettleFrames = 28;

// The deal chooser on screen with its squares laid out and its page still, or null.
SelectDealScene* chooserShown() {
  SelectDealScene* chooser = SelectDealScene::sCurrentScene;
  if (chooser == nullptr || !chooser->isRunning() || chooser->mSquares.size() != 100) return nullptr;
  if (chooser->buttonArea == nullptr || chooser->buttonArea->getNumberOfRunningActions() > 0) return nullptr;
  return chooser;
}

// Opens the deal chooser of the kind as the play menu's and the result screen's list entries do,
// and waits for it.
std::vector<Step> openChooser(const std::string& why) {
  return {{why + ": the deal chooser opens",
           [](host::HostFrame&) {
             AppliTopScene::toSolitaireDealList(kKind);
             return true;
           }},
          {why + ": the deal chooser shows", [](host::HostFrame&) { return chooserShown() != nullptr; }}};
}

// A quick swipe across the grid: to the left the next page, to the right the previous one.
std::vector<Step> flick(const std::string& name, float dx) {
  auto from = std::make_shared<engine::Vec2>();
  return {{name + ": down",
           [from](host::HostFrame& f) {
             SelectDealScene* chooser = chooserShown();
             EXPECT_NE(chooser, nullptr);
             if (chooser == nullptr) return true;
             *from = designPointOf(chooser->mSquares[55]);
             f.touch(host::TouchPhase::Began, kFinger, *from);
             return true;
           }},
          {name + ": across",
           [from, dx](host::HostFrame& f) {
             f.touch(host::TouchPhase::Moved, kFinger, *from + engine::Vec2(dx, 0));
             return true;
           }},
          {name + ": up",
           [from, dx](host::HostFrame& f) {
             f.touch(host::TouchPhase::Ended, kFinger, *from + engine::Vec2(dx, 0));
             return true;
           }},
          Driver::frames(name + ": the page slides in", kSettleFrames)};
}

std::vector<Step> tapSquare(const std::string& name) {
  std::vector<Step> steps = tapAt(name, [] {
    SelectDealScene* chooser = chooserShown();
    return chooser != nullptr ? designPointOf(chooser->mSquares[kSquare]) : engine::Vec2();
  });
  steps.push_back(Driver::frames(name + ": settles", kSettleFrames));
  return steps;
}

// The cards of the table in their deal order, against the deal string stored for the deal index.
void expectDealtFromTheDatabase(const Pyramid& game) {
  int id = -1;
  bool played = false;
  bool cleared = false;
  const std::string deal =
      DatabaseManager::getInstance()->selectWinningDeals(kKind, kDeal, false, &id, &played, &cleared);
  ASSERT_FALSE(deal.empty()) << "deal index " << kDeal << " is stored";
  EXPECT_EQ(game.dealIdInPlay, id) << "the stored deal of that index";
  const CardGame::DealParse parsed = CardGame::parseDealString(deal, 1, false);
  ASSERT_TRUE(parsed.ok());
  ASSERT_EQ(parsed.cards.size(), game.allCards.size());
  for (std::size_t i = 0; i < parsed.cards.size(); ++i) {
    EXPECT_EQ(game.allCards[i]->number, parsed.cards[i].number) << "card " << i;
    EXPECT_EQ(game.allCards[i]->type, parsed.cards[i].suit) << "card " << i;
  }
}

void addChooseAndStartSteps(Driver& driver) {
  driver.add({"the first game plays", [](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                return game != nullptr && tableSettled(*game);
              }});
  for (Step& s : openChooser("from the game")) driver.add(std::move(s));
  // The chooser opens at the page of the deal in play; each flick turns one page towards the third.
  driver.add({"flicks to the third page", [&driver](host::HostFrame&) {
                int page = chooserShown()->mPage;
                std::vector<Step> flicks;
                auto turn = [&flicks, &page](int to) {
                  const std::string name = "a flick from page " + std::to_string(page + 1);
                  for (Step& s : flick(name, to > page ? -120.0f : 120.0f)) flicks.push_back(std::move(s));
                  page = to;
                };
                // The first game is dealt at random: opened on the third page, it turns away first.
                if (page == kPage) turn(kPage + 1);
                while (page != kPage) turn(page < kPage ? page + 1 : page - 1);
                driver.then(std::move(flicks));
                return true;
              }});
  driver.add({"the third page shows", [](host::HostFrame&) {
                SelectDealScene* chooser = chooserShown();
                EXPECT_EQ(chooser->mPage, kPage);
                EXPECT_EQ(chooser->mSquares[kSquare]->getTag(), kDeal);
                EXPECT_FALSE(chooser->mSquares[kSquare]->mOpened) << "not cleared yet";
                return true;
              }});
  for (Step& s : tapSquare("the first tap")) driver.add(std::move(s));
  driver.add({"the first tap selects the deal", [](host::HostFrame&) {
                EXPECT_EQ(chooserShown()->mSelectedDeal, kDeal);
                return true;
              }});
  for (Step& s : tapAt("the second tap", [] { return designPointOf(chooserShown()->mSquares[kSquare]); }))
    driver.add(std::move(s));
}

void addPlaySteps(Driver& driver) {
  driver.add({"the chosen deal is dealt and settles", [&driver](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                if (game == nullptr || !tableSettled(*game) || SelectDealScene::sCurrentScene != nullptr)
                  return false;
                EXPECT_EQ(PlayScene::dealIndex, kDeal);
                expectDealtFromTheDatabase(*game);
                AutoPlayManager list;
                EXPECT_TRUE(list.load(storedSolution(kKind, game->dealIdInPlay))) << "its stored solution";
                std::vector<Step> next;
                for (std::size_t i = 0; i < list.playItems.size(); ++i) {
                  for (Step& s : touchesFor(list.playItems[i], "move " + std::to_string(i + 1)))
                    next.push_back(s);
                }
                driver.then(std::move(next));
                return true;
              }});
  driver.add({"the result screen follows the clear",
              [](host::HostFrame&) { return resultScreen() != nullptr; }, 800});
  driver.add(Driver::frames("the result screen's entrance", 40));
}

void addBackInTheChooserSteps(Driver& driver) {
  for (Step& s : openChooser("after the clear")) driver.add(std::move(s));
  driver.add(Driver::frames("the cleared marks show", 4));
  driver.add({"the chooser opens at the deal played, its square open", [](host::HostFrame&) {
                SelectDealScene* chooser = chooserShown();
                EXPECT_EQ(chooser->mPage, kPage) << "the page of the deal started last";
                MySprite* square = chooser->mSquares[kSquare];
                EXPECT_TRUE(square->mOpened);
                // Row 3, column 7: an even sum, the second picture of the checkerboard.
                EXPECT_EQ(square->mOpenFrame, "square_open2");
                EXPECT_EQ(square->getSpriteFrameName(), "square_open2");
                int opened = 0;
                for (const MySprite* s : chooser->mSquares) opened += s->mOpened ? 1 : 0;
                EXPECT_EQ(opened, 1) << "only that deal is cleared";
                return true;
              }});
}

TEST(DealChooserEndToEndTest, AFlickedToDealTappedTwicePlaysToItsClearAndShowsClearedBackInTheChooser) {
  EXPECT_TRUE(inOwnProcess([] {
    engine::testsupport::TempFolder temp("host-deal-chooser");
    Driver driver;
    driver.add({"the splash hands over to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
    for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
    addChooseAndStartSteps(driver);
    addPlaySteps(driver);
    addBackInTheChooserSteps(driver);
    EXPECT_TRUE(driver.run(temp.file("writable")));
    EXPECT_GT(driver.report().touches, 0) << "the gestures went through the host's touch path";
  }));
}

// The kind chosen in one run is the one the next run marks and starts: the choice lives in the
// preference file of the writable folder.
TEST(DealChooserEndToEndTest, TheKindChosenInOneRunIsTheOneTheNextRunMarksAndDeals) {
  engine::testsupport::TempFolder temp("host-kind-choice");
  const std::string writable = temp.file("writable");
  EXPECT_TRUE(inOwnProcess([&] {
    Driver driver;
    driver.add({"the splash hands over to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
    for (Step& s : chooseKindInFirstRun(1)) driver.add(std::move(s));
    driver.add({"the second kind plays", [](host::HostFrame&) {
                  Pyramid* game = playingPyramid();
                  if (game == nullptr) return false;
                  EXPECT_EQ(game->gameType, Games::getGames()[1]);
                  return true;
                }});
    EXPECT_TRUE(driver.run(writable));
  })) << "the first run";
  EXPECT_TRUE(inOwnProcess([&] {
    Driver driver;
    // A registered player's next start deals the kind chosen last at once.
    driver.add({"the kind chosen before plays", [](host::HostFrame&) {
                  Pyramid* game = playingPyramid();
                  if (game == nullptr || !tableSettled(*game)) return false;
                  EXPECT_EQ(game->gameType, Games::getGames()[1]);
                  return true;
                }});
    // The play menu's choice of game opens the chooser, which marks it.
    driver.add({"the play button is pressed", [](host::HostFrame&) {
                  if (MyHelpers::isPopuplayerDisplayed()) return false;
                  PlayScene::getCurrentScene()->onClickPlay();
                  return true;
                }});
    driver.add(Driver::frames("the play menu slides in", 24));
    driver.add({"the choice of game is pressed", [](host::HostFrame&) {
                  auto* menu = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
                  if (menu == nullptr) return false;
                  menu->onClickButton(MyHelpers::findByTag(menu, 4), engine::ButtonEvent::TouchUpInside);
                  return true;
                }});
    driver.add({"the chooser marks the kind chosen before", [](host::HostFrame&) {
                  auto* chooser = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
                  if (chooser == nullptr || MyHelpers::findByTag(chooser, 31) == nullptr) return false;
                  auto* name = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(chooser, 31));
                  EXPECT_TRUE(name != nullptr && name->getColor() == engine::Color3B(0x86, 0x5D, 0x00));
                  return true;
                }});
    EXPECT_TRUE(driver.run(writable));
  })) << "the next run";
}

}  // namespace
}  // namespace host_e2e

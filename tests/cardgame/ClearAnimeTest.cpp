// The clear choreographies on a real play area, driven by stepping the manual clock: stage timing,
// ring and line geometry, the spin returning home, and the single call back.
#include "Classes/cardgame/ClearAnime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Classes/cardgame/TCard.h"
#include "engine/base/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kFrame = 0.005f;
constexpr float kWidth = 320;
constexpr float kHeight = 400;
constexpr float kCardWidth = 40;
constexpr float kCardHeight = 60;

class ClearAnimeTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::useManual(1700000000.0);
    engine::Runtime::instance().reset();
    scene = engine::Scene::create();
    engine::Runtime::instance().runWithScene(scene);
    engine::Runtime::instance().step(kFrame);
    area = engine::Node::create();
    area->setContentSize(engine::Size(kWidth, kHeight));
    scene->addChild(area);
    TCard::setStandardWidth(static_cast<int>(kCardWidth));
  }
  void TearDown() override {
    engine::Runtime::instance().reset();
    engine::ReleasePool::instance().drain();
    engine::Clock::useReal();
  }

  std::vector<TCard*> deal(int n) {
    std::vector<TCard*> cards;
    for (int i = 0; i < n; ++i) {
      auto* card = new TCard();
      card->init();
      card->autorelease();
      card->setContentSize(engine::Size(kCardWidth, kCardHeight));
      card->setPosition(10.0f + static_cast<float>(i), 20.0f);
      area->addChild(card);
      cards.push_back(card);
    }
    return cards;
  }

  void run(float seconds, float frame = kFrame) {
    engine::Runtime::instance().stepFrames(static_cast<int>(std::lround(seconds / frame)), frame);
  }

  static void expectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
  }

  engine::Scene* scene = nullptr;
  engine::Node* area = nullptr;
  ClearAnime anime;
  int calls = 0;
};

TEST_F(ClearAnimeTest, AStaggeredStageOfFiftyTwoCardsEndsAt122AndTheNextStartsAt124) {
  std::vector<TCard*> cards = deal(52);
  anime.cards = cards;
  anime.callback = [this] { ++calls; };
  anime.anime3();
  const float dx = (kWidth - kCardWidth) / 52;
  const float dy = (kHeight - kCardHeight) / 52;
  run(1.23f);
  for (int i : {0, 25, 51}) {
    expectNear(cards[i]->getPosition(), {kCardWidth / 2 + i * dx, i * dy});
  }
  // The first card has not yet left for the falling diagonal.
  expectNear(cards[0]->getPosition(), {kCardWidth / 2, 0});
  run(0.05f);
  EXPECT_GT(cards[0]->getPositionY(), 1.0f);
  run(1.19f);  // 2.47 s
  EXPECT_EQ(calls, 0);
  run(0.02f);  // 2.49 s
  EXPECT_EQ(calls, 1);
  expectNear(cards[51]->getPosition(), {kCardWidth / 2 + 51 * dx, (kHeight - kCardHeight) - 51 * dy});
}

TEST_F(ClearAnimeTest, TheRingHasTheCardWidthInsideTheShorterSide) {
  std::vector<TCard*> cards = deal(8);
  anime.cards = cards;
  anime.callback = [this] { ++calls; };
  anime.anime2();
  // Gather (0.36 s), then the ring (0.36 s).
  run(0.71f);
  expectNear(cards[0]->getPosition(), {300, 200});
  expectNear(cards[2]->getPosition(), {160, 340});
  expectNear(cards[4]->getPosition(), {20, 200});
  run(0.01f + 1.55f);
  EXPECT_EQ(calls, 0);
  run(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(ClearAnimeTest, RollingMovesEveryCardOnePlaceAlongTheRingPerShift) {
  std::vector<TCard*> cards = deal(15);
  anime.cards = cards;
  anime.callback = [this] { ++calls; };
  anime.anime2();
  const float stage = 0.02f * 15 + 0.2f;
  run(2 * stage);
  const engine::Vec2 ringOf1 = cards[1]->getPosition();
  const engine::Vec2 ringOf2 = cards[2]->getPosition();
  // One shift: card 1 takes card 2's place.
  run(0.1f, 0.0005f);
  expectNear(cards[1]->getPosition(), ringOf2, 1);
  // After 15 shifts of one place each, the 15 cards are back where they began. Each shift reads
  // the places of the moment, so a frame's lag per shift remains: fine frames keep it small.
  run(1.45f, 0.0005f);
  expectNear(cards[0]->getPosition(), engine::Vec2(300, 200), 8);
  expectNear(cards[1]->getPosition(), ringOf1, 8);
}

TEST_F(ClearAnimeTest, RingLineRingWithFourCards) {
  std::vector<TCard*> cards = deal(4);
  anime.cards = cards;
  anime.callback = [this] { ++calls; };
  anime.anime7();
  run(0.27f);
  expectNear(cards[0]->getPosition(), {300, 200});
  expectNear(cards[1]->getPosition(), {160, 340});
  expectNear(cards[2]->getPosition(), {20, 200});
  expectNear(cards[3]->getPosition(), {160, 60});
  // The line is reached at 0.58 s, when the way back starts; just before, every card is on it.
  run(0.305f);  // 0.575 s
  const float line = (kHeight - kCardHeight) / 2;
  expectNear(cards[0]->getPosition(), {300, line}, 3);
  expectNear(cards[1]->getPosition(), {160, line}, 3);
  expectNear(cards[3]->getPosition(), {160, line}, 3);
  run(0.295f);  // 0.87 s
  EXPECT_EQ(calls, 0);
  run(0.02f);  // 0.89 s: back on the ring, one turn on
  EXPECT_EQ(calls, 1);
  expectNear(cards[0]->getPosition(), {300, 200}, 0.05f);
  expectNear(cards[1]->getPosition(), {160, 340}, 0.05f);
}

TEST_F(ClearAnimeTest, AFullSpinBringsEveryCardBackNearWhereItStarted) {
  std::vector<TCard*> cards = deal(6);
  for (size_t i = 0; i < cards.size(); ++i) cards[i]->setPosition(30.0f + 40 * i, 50.0f + 30 * i);
  std::vector<engine::Vec2> start;
  for (TCard* card : cards) start.push_back(card->getPosition());
  anime.cards = cards;
  bool done = false;
  anime.rotate([&done] { done = true; }, 360);
  // Each step turns from the place of the moment, so fine frames keep the per-step lag small.
  run(1.65f, 0.0005f);
  EXPECT_FALSE(done);
  for (size_t i = 0; i < cards.size(); ++i) expectNear(cards[i]->getPosition(), start[i], 8);
  run(0.1f);
  EXPECT_TRUE(done);
}

TEST_F(ClearAnimeTest, DrawFourPlaysTheRingLineRing) {
  std::vector<TCard*> cards = deal(4);
  anime.cards = cards;
  anime.callback = [this] { ++calls; };
  anime.playByDraw(4);
  run(0.27f);
  expectNear(cards[1]->getPosition(), {160, 340});
  run(0.63f);
  EXPECT_EQ(calls, 1);
}

TEST_F(ClearAnimeTest, EveryRandomChoiceCallsBackExactlyOnce) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::vector<TCard*> cards = deal(10);
    int called = 0;
    engine::seedRandom(seed);
    anime.goRandomAnime(cards, [&called] { ++called; });
    run(0.45f);
    EXPECT_EQ(cards[0]->getNumberOfRunningActions(), 0) << "nothing moves before 0.5 s";
    run(6.0f);
    EXPECT_EQ(called, 1) << "seed " << seed;
    for (TCard* card : cards) card->removeFromParent();
  }
}

TEST_F(ClearAnimeTest, AnAnimationDestroyedMidRunDoesNothingWhenItsStagesComeDue) {
  for (unsigned int draw = 0; draw < 5; ++draw) {
    std::vector<TCard*> cards = deal(6);
    int called = 0;
    auto doomed = std::make_unique<ClearAnime>();
    doomed->cards = cards;
    doomed->callback = [&called] { ++called; };
    doomed->playByDraw(draw);
    run(0.3f);
    doomed.reset();
    // The pending stages find the object gone: no further stage starts and nothing calls back.
    run(0.2f);
    for (TCard* card : cards) EXPECT_EQ(card->getNumberOfRunningActions(), 0) << "draw " << draw;
    run(6.0f);
    EXPECT_EQ(called, 0) << "draw " << draw;
    for (TCard* card : cards) card->removeFromParent();
  }
}

TEST_F(ClearAnimeTest, AnAnimationDestroyedBeforeTheChoiceNeverStarts) {
  std::vector<TCard*> cards = deal(4);
  const engine::Vec2 start = cards[0]->getPosition();
  auto doomed = std::make_unique<ClearAnime>();
  doomed->goRandomAnime(cards, [this] { ++calls; });
  run(0.25f);
  doomed.reset();
  run(6.0f);
  EXPECT_EQ(calls, 0);
  expectNear(cards[0]->getPosition(), start);
}

TEST_F(ClearAnimeTest, ACopyIsNotDrivenByTheOriginalsStages) {
  std::vector<TCard*> cards = deal(4);
  auto original = std::make_unique<ClearAnime>();
  original->goRandomAnime(cards, [this] { ++calls; });
  ClearAnime copy = *original;
  original.reset();
  run(6.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(copy.cards.size(), 4u);
}

TEST_F(ClearAnimeTest, UnusedChoreographiesNeverCallBack) {
  anime.cards = deal(3);
  anime.callback = [this] { ++calls; };
  anime.anime6();
  anime.anime8();
  anime.anime9();
  anime.anime10();
  run(3.0f);
  EXPECT_EQ(calls, 0);
}

}  // namespace

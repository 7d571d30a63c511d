// Sequences, repeats, endless repeats and easings; calls that change the tree from inside.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/SceneTestSupport.h"

namespace engine {
namespace {

using testing::frame;
using testing::frames;

// Checks how composed actions pass time and control from step to step. Each test starts an action
// on a node of the fixture's stage, advances the clock with frame or frames, and then reads the
// node's state and the journal that note's calls append to. No step runs inside runAction, so
// every effect appears only after a tick. The expected counts rest on a default frame of 0.025 s,
// which makes 40 frames one second. Several tests change the tree or the node from inside a
// running call, where the chain has to notice that its node is gone or paused.
class ActionCompositionTest : public testing::StagedTest {
 protected:
  std::vector<std::string> journal;
  // The returned action writes to this fixture's journal when it runs, so the order of the entries
  // is the order in which steps were reached, and a missing entry means the step never ran.
  IntervalAction* note(std::string text) {
    return act::call([this, text] { journal.push_back(text); });
  }
};

TEST_F(ActionCompositionTest, WaitZeroThenCallRunsOnceInTheNextTickNeverInsideTheStartingCall) {
  Node* n = addNode();
  n->runAction(act::chain({act::wait(0), note("called")}));
  EXPECT_TRUE(journal.empty());
  frame();
  EXPECT_EQ(journal, std::vector<std::string>{"called"});
  frames(3);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(ActionCompositionTest, AChainRunsInstantStepsBackToBackInOneFrame) {
  Node* n = addNode();
  n->runAction(act::chain({note("a"), act::placeAt(Vec2(3, 4)), note("b"), act::wait(0.1f), note("c")}));
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  // The placement sits between two notes, so reaching it in the same frame shows that motion steps
  // of zero length don't cost a frame either.
  EXPECT_EQ(n->getPosition(), Vec2(3, 4));
  // The wait already had the first frame's leftover time.
  frames(2);
  // Three frames make 0.075 s, still short of the 0.1 s wait; the fourth reaches it and runs the
  // last note in that same frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionCompositionTest, TimeLeftOverByAStepGoesToTheNext) {
  Node* n = addNode();
  n->runAction(act::chain({act::wait(0.1f), act::glideBy(0.1f, Vec2(100, 0))}));
  // Of the 0.15 s, the wait uses 0.1 and hands 0.05 to the glide, which is half its length and so
  // puts x at 50. If the leftover were dropped, x would still be 0 here.
  frame(0.15f);
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
  frame(0.05f);
  EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(ActionCompositionTest, ACallThatCleansUpItsNodeEndsTheChainAndFreesTheNode) {
  Node* holder = addNode();
  Node* n = Node::create();
  holder->addChild(n);
  // Draining first settles the objects still waiting for release, so the count taken next covers
  // only what is really held. The final count must be lower because the node, owned by its parent
  // alone, has gone along with the chain.
  ReleasePool::instance().drain();
  long before = Object::liveCount();
  n->runAction(act::chain(
      {note("first"), act::call([n] { n->removeFromParent(); }), note("never"), act::placeAt(Vec2(1, 1))}));
  frames(2);
  EXPECT_EQ(journal, std::vector<std::string>{"first"});
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  EXPECT_LT(Object::liveCount(), before);
}

TEST_F(ActionCompositionTest, RemoveSelfEndsTheChain) {
  Node* n = addNode();
  // The fade takes two frames, and the third leaves room for the note to run if removal did not
  // end the chain.
  n->runAction(act::chain({act::fadeAway(0.05f), act::removeSelf(), note("after")}));
  frames(3);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ActionCompositionTest, ACallThatPausesItsNodeMakesTheRestOfTheChainWait) {
  Node* n = addNode();
  n->runAction(act::chain({act::call([n] { n->pause(); }), note("after")}));
  frames(3);
  EXPECT_TRUE(journal.empty());
  // The paused chain still counts as running, so code that waits for a node to have no actions
  // would keep waiting until the resume.
  EXPECT_EQ(n->getNumberOfRunningActions(), 1);
  n->resume();
  frame();
  EXPECT_EQ(journal, std::vector<std::string>{"after"});
}

TEST_F(ActionCompositionTest, StoppingAChainMidwayStopsItsCurrentStep) {
  Node* n = addNode();
  // The extra reference keeps the inner glide alive after the chain lets go of it, so its stopped
  // state can still be read at the end.
  Ref<IntervalAction> glide(act::glideBy(1, Vec2(100, 0)));
  Action* whole = n->runAction(act::chain({glide.get(), note("end")}));
  // Four frames of 0.125 s bring the glide to its middle, so the later 5 s would visibly move the
  // node if the inner step had survived the stop.
  frames(4, 0.25f / 2);
  n->stopAction(whole);
  float x = n->getPositionX();
  frames(20, 0.25f);
  EXPECT_EQ(n->getPositionX(), x);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(glide->isStopped());
}

TEST_F(ActionCompositionTest, TheEndCallOfAGroupMoveSeesEveryMoveFinished) {
  // Moves are started before the end call, which is due at the longest duration.
  std::vector<Node*> cards;
  std::vector<float> seconds = {0.1f, 0.25f, 0.175f};
  for (size_t i = 0; i < seconds.size(); ++i) {
    Node* card = addNode();
    card->runAction(act::glideTo(seconds[i], Vec2(float(10 * i), 100)));
    cards.push_back(card);
  }
  // Starting at -1 tells a call that never ran apart from one that ran and found no busy card.
  int busyAtEnd = -1;
  bool allArrived = false;
  Node* controller = addNode();
  // The wait equals the longest move, 0.25 s, so both fall due in the same tick. The test holds
  // only if that tick finishes the card's move before it makes the call; otherwise the card would
  // still count as busy and stand short of its point.
  controller->runAction(act::chain({act::wait(0.25f), act::call([&] {
                                      busyAtEnd = 0;
                                      allArrived = true;
                                      for (size_t i = 0; i < cards.size(); ++i) {
                                        busyAtEnd += cards[i]->getNumberOfRunningActions();
                                        allArrived =
                                            allArrived && cards[i]->getPosition() == Vec2(float(10 * i), 100);
                                      }
                                    })}));
  frames(10);
  EXPECT_EQ(busyAtEnd, 0);
  EXPECT_TRUE(allArrived);
}

TEST_F(ActionCompositionTest, RepeatRunsItsBodyTheGivenNumberOfTimes) {
  Node* n = addNode();
  n->runAction(act::repeat(act::chain({act::wait(0.1f), note("beat")}), 3));
  // Each beat takes 0.1 s, or four frames: one after 4 frames, three after 12.
  frames(4);
  EXPECT_EQ(journal.size(), 1u);
  frames(8);
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);

  journal.clear();
  n->runAction(act::repeat(note("instant"), 4));
  frame();
  EXPECT_EQ(journal.size(), 4u) << "an instant body repeats within one frame";
}

TEST_F(ActionCompositionTest, ScalePulsesRepeatedThreeTimesEndWhereTheyStarted) {
  Node* n = addNode();
  n->runAction(act::repeat(act::chain({act::zoomTo(0.5f, 1.2f), act::zoomTo(0.5f, 1.0f)}), 3));
  // Twenty frames are 0.5 s, the top of the first pulse. The next hundred complete 3 s, which is
  // three pulses of two 0.5 s halves.
  frames(20);
  EXPECT_FLOAT_EQ(n->getScale(), 1.2f);
  frames(100);
  EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(ActionCompositionTest, ForeverKeepsGoingAndCountsAsRunningUntilStopped) {
  Node* spinner = addNode();
  spinner->runAction(act::forever(act::turnBy(1, 360)));
  frames(100);
  // 100 frames are 2.5 s, so 2.5 turns of 360 degrees. The angle is not wrapped at a full turn.
  EXPECT_NEAR(spinner->getRotation(), 900, 0.01);
  EXPECT_EQ(spinner->getNumberOfRunningActions(), 1);
  spinner->stopAllActions();
  frames(10);
  EXPECT_NEAR(spinner->getRotation(), 900, 0.01);
}

TEST_F(ActionCompositionTest, ForeverOfAnInstantBodyRunsOncePerFrame) {
  Node* n = addNode();
  // A body without duration uses up no time, so running it until the frame's time is spent would
  // never end. One run per frame is the limit, unlike a counted repeat, which does all its runs in
  // one frame.
  n->runAction(act::forever(note("tick")));
  frames(5);
  EXPECT_EQ(journal.size(), 5u);
  n->stopAllActions();
}

TEST_F(ActionCompositionTest, ForeverStopsWhenABodyCallCleansUpTheNode) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(act::forever(act::chain({act::wait(0.05f), act::call([&calls, n] {
                                          if (++calls == 2) n->removeFromParent();
                                        })})));
  // At 0.05 s a round, 0.5 s would allow ten calls; the count stays at two because the removal
  // ends the loop from inside its own body.
  frames(20);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

struct CurveCase {
  const char* name;
  std::function<float(float)> f;
  float at, expected;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

// The inputs are fractions of the duration. With rate 2, easeIn squares its input, so 0.5 gives
// 0.25, while easeOut takes the root, so 0.25 gives 0.5. The elastic row exceeds 1, so a curve's
// result must not be clamped to the range from 0 to 1.
TEST_P(CurveTest, KnownValues) {
  EXPECT_NEAR(GetParam().f(GetParam().at), GetParam().expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveTest,
    ::testing::Values(
        CurveCase{"bounce_start", act::curve::bounceOut, 0, 0},
        CurveCase{"bounce_first_arc", act::curve::bounceOut, 0.2f, 0.3025f},
        CurveCase{"bounce_half", act::curve::bounceOut, 0.5f, 0.765625f},
        CurveCase{"bounce_end", act::curve::bounceOut, 1, 1},
        CurveCase{"elastic_start", [](float x) { return act::curve::elasticOut(x, 0.3f); }, 0, 0},
        CurveCase{"elastic_overshoots", [](float x) { return act::curve::elasticOut(x, 0.3f); }, 0.15f,
                  1.3535534f},
        CurveCase{"elastic_end", [](float x) { return act::curve::elasticOut(x, 0.3f); }, 1, 1},
        CurveCase{"ease_in_square", [](float x) { return act::curve::easeIn(x, 2); }, 0.5f, 0.25f},
        CurveCase{"ease_in_2_5", [](float x) { return act::curve::easeIn(x, 2.5f); }, 0.5f, 0.1767767f},
        CurveCase{"ease_out_square", [](float x) { return act::curve::easeOut(x, 2); }, 0.25f, 0.5f},
        CurveCase{"ease_out_end", [](float x) { return act::curve::easeOut(x, 3); }, 1, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ActionCompositionTest, AnEasedMoveFollowsItsCurveAndEndsOnThePoint) {
  Node* n = addNode();
  n->runAction(act::easeIn(act::glideTo(1, Vec2(100, 0)), 2));
  // Half the time has passed, and the squared curve gives 0.5 x 0.5 = 0.25 of the 100 points.
  frames(20);
  EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
  frames(20);
  EXPECT_EQ(n->getPosition(), Vec2(100, 0));

  std::vector<std::function<IntervalAction*()>> easings = {
      [] { return act::bounceOut(act::glideTo(0.3f, Vec2(7, 7))); },
      [] { return act::elasticOut(act::glideTo(0.3f, Vec2(7, 7)), 0.3f); },
      [] { return act::easeOut(act::glideTo(0.3f, Vec2(7, 7)), 2); }};
  for (const auto& eased : easings) {
    n->setPosition(0, 0);
    n->runAction(eased());
    // The 0.3 s take twelve frames; one more is spare. The exact comparison requires the last step
    // to land on the target itself, even for curves that swing past it on the way.
    frames(13);
    EXPECT_EQ(n->getPosition(), Vec2(7, 7));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
  }
}

TEST_F(ActionCompositionTest, AnEasedChainStillRunsEveryStep) {
  Node* n = addNode();
  // The curve bends the time of the chain as a whole, so one frame's share of eased time may cross
  // a step boundary. The calls between the glides must still run, once each and in order.
  n->runAction(act::easeIn(act::chain({act::glideTo(0.2f, Vec2(10, 0)), note("middle"),
                                       act::glideTo(0.2f, Vec2(10, 10)), note("end")}),
                           2));
  frames(20);
  EXPECT_EQ(journal, (std::vector<std::string>{"middle", "end"}));
  EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

TEST_F(ActionCompositionTest, FactoriesAndRunningActionsLeaveNothingBehind) {
  {
    Node* n = addNode();
    // This chain and the endless repeat below are never given to a node, so nothing but the
    // factories' own release handling can free them and the actions nested in them.
    act::chain({act::wait(1), act::call([] {})});
    act::forever(act::repeat(act::turnTo(1, 90), 2));
    // Both actions on the node are still unfinished after 0.125 s, so the stage goes away with
    // them running.
    n->runAction(act::forever(act::bounceOut(act::hopTo(1, Vec2(1, 1), 5, 3))));
    n->runAction(act::chain({act::wait(5), note("late")}));
    frames(5);
  }
  // The leak check of the fixture runs after the stage goes.
}

}  // namespace
}  // namespace engine

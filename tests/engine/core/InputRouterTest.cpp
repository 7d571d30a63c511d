// Touch and key routing: priority, claims, swallowing, who hears, snapshots and retained callees.
#include "engine/core/InputRouter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "CoreTestSupport.h"
#include "engine/core/View.h"
#include "engine/scene/Listener.h"

namespace {

using coretest::Journal;
using coretest::kFrame;
using engine::GroupTouchListener;
using engine::KeyCode;
using engine::KeyListener;
using engine::Layer;
using engine::Node;
using engine::SingleTouchListener;
using engine::Touch;
using engine::TouchPoints;
using engine::Vec2;

/// A layer that notes when it goes.
class MortalLayer : public Layer {
 public:
  static MortalLayer* create(Journal* journal) { return engine::createAutoreleased<MortalLayer>(journal); }
  using Layer::init;
  bool init(Journal* journal) {
    // Set ahead of Layer::init because the destructor writes through this pointer unchecked, even
    // if init fails.
    mJournal = journal;
    return Layer::init();
  }
  ~MortalLayer() override { mJournal->push_back("layer:gone"); }

 private:
  Journal* mJournal = nullptr;
};

// Two separate types rather than two bools: swapping the arguments of addSingle does not compile.
enum class Claims { No, Yes };
enum class Swallows { No, Yes };

class InputRouterTest : public coretest::CoreTest {
 protected:
  // The base goes first because it resets the runtime that startWith then uses. Entering the scene
  // notes "S:enter", so the journal is cleared and cases see just what their listeners write.
  void SetUp() override {
    CoreTest::SetUp();
    scene = startWith("S");
    journal.clear();
  }

  // The parent holds the layer, so the returned pointer is good while the layer stays attached.
  // Among siblings of equal z-order the one added later lies on top, and the cases rely on the
  // order of these calls.
  Layer* addLayer(Node* parent) {
    Layer* layer = Layer::create();
    parent->addChild(layer);
    return layer;
  }

  // Adds a one-by-one listener that writes its name, the phase and the touch id. It notes began
  // whether or not it claims, so the journal shows who was asked. With onlyId left negative,
  // Claims::Yes takes any touch. With onlyId 1, two fingers give "button:began1" and
  // "button:began2", but only the first is claimed.
  SingleTouchListener* addSingle(Node* owner, const std::string& name, Claims claims, Swallows swallows,
                                 int onlyId = -1) {
    SingleTouchListener* l = SingleTouchListener::create();
    l->setSwallowTouches(swallows == Swallows::Yes);
    l->onTouchBegan = [this, name, claims, onlyId](Touch* t) {
      journal.push_back(name + ":began" + std::to_string(t->getId()));
      return claims == Claims::Yes && (onlyId < 0 || t->getId() == onlyId);
    };
    l->onTouchMoved = [this, name](Touch* t) {
      journal.push_back(name + ":moved" + std::to_string(t->getId()));
    };
    l->onTouchEnded = [this, name](Touch* t) {
      journal.push_back(name + ":ended" + std::to_string(t->getId()));
    };
    l->onTouchCancelled = [this, name](Touch* t) {
      journal.push_back(name + ":cancelled" + std::to_string(t->getId()));
    };
    owner->addListener(l);
    return l;
  }

  // Adds an all-at-once listener that writes one entry per call with the ids it was given, such as
  // "board:moved[1,2]". Each call also overwrites lastLocations, so that holds the positions of
  // the latest call, in the same order as the ids.
  GroupTouchListener* addGroup(Node* owner, const std::string& name) {
    GroupTouchListener* l = GroupTouchListener::create();
    // Builds the handler for one phase. The handler keeps phase as a bare pointer, which holds
    // because string literals are passed in below.
    auto note = [this, name](const char* phase) {
      return [this, name, phase](const std::vector<Touch*>& touches) {
        std::ostringstream out;
        out << name << ":" << phase << "[";
        for (size_t i = 0; i < touches.size(); ++i) out << (i ? "," : "") << touches[i]->getId();
        out << "]";
        journal.push_back(out.str());
        lastLocations.clear();
        for (Touch* t : touches) lastLocations.push_back(t->getLocation());
      };
    };
    l->onTouchesBegan = note("began");
    l->onTouchesMoved = note("moved");
    l->onTouchesEnded = note("ended");
    l->onTouchesCancelled = note("cancelled");
    owner->addListener(l);
    return l;
  }

  // Release notes carry the key's numeric code, press notes do not.
  KeyListener* addKeys(Node* owner, const std::string& name) {
    KeyListener* l = KeyListener::create();
    l->onKeyReleased = [this, name](KeyCode code) {
      journal.push_back(name + ":released" + std::to_string(static_cast<int>(code)));
    };
    l->onKeyPressed = [this, name](KeyCode) { journal.push_back(name + ":pressed"); };
    owner->addListener(l);
    return l;
  }

  // The router merely queues an event, so each of these helpers steps a frame to have it delivered
  // before returning.
  void began(TouchPoints t) {
    input().touchesBegan(t);
    rt().step(kFrame);
  }
  void moved(TouchPoints t) {
    input().touchesMoved(t);
    rt().step(kFrame);
  }
  void ended(TouchPoints t) {
    input().touchesEnded(t);
    rt().step(kFrame);
  }
  void cancelled(TouchPoints t) {
    input().touchesCancelled(t);
    rt().step(kFrame);
  }

  engine::Scene* scene = nullptr;
  std::vector<Vec2> lastLocations;
};

const TouchPoints kOne = {{1, Vec2(10, 20)}};

TEST_F(InputRouterTest, EventsWaitForTheFramesInputStep) {
  addGroup(addLayer(scene), "g");
  input().touchesBegan(kOne);
  // There is no key listener, so the release leaves no note. It still has to leave the queue, as
  // the last check shows.
  input().keyReleased(KeyCode::Back);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(input().pendingEvents(), 2u);
  rt().step(kFrame);
  EXPECT_EQ(journal, (Journal{"g:began[1]"}));
  EXPECT_EQ(input().pendingEvents(), 0u);
}

TEST_F(InputRouterTest, TopmostHearsFirstChildrenAboveTheirParent) {
  Layer* low = addLayer(scene);
  Layer* high = addLayer(scene);
  Layer* child = addLayer(high);
  // Nobody claims, so all four are asked, in the reverse of drawing order: child before its parent
  // high, high before the earlier sibling low, the scene last.
  addSingle(scene, "scene", Claims::No, Swallows::No);
  addSingle(low, "low", Claims::No, Swallows::No);
  addSingle(high, "high", Claims::No, Swallows::No);
  addSingle(child, "child", Claims::No, Swallows::No);
  began(kOne);
  EXPECT_EQ(journal, (Journal{"child:began1", "high:began1", "low:began1", "scene:began1"}));
  ended(kOne);

  low->setLocalZOrder(5);  // drawn last now
  journal.clear();
  began({{2, Vec2()}});
  // low now comes ahead of child as well. Z-order ranks siblings with everything beneath them, so
  // child cannot rise above its parent's place.
  EXPECT_EQ(journal, (Journal{"low:began2", "child:began2", "high:began2", "scene:began2"}));
}

TEST_F(InputRouterTest, OneByOneBeforeAllAtOnceAndTheFirstClaimEndsTheAsking) {
  Layer* low = addLayer(scene);
  Layer* high = addLayer(scene);
  addGroup(high, "group");  // topmost, still after every one-by-one listener
  // Claiming ends the round of one-by-one listeners, so "below" is not asked. Since this listener
  // does not swallow, the group still gets the touch.
  addSingle(low, "claimer", Claims::Yes, Swallows::No);
  addSingle(scene, "below", Claims::Yes, Swallows::No);
  began(kOne);
  EXPECT_EQ(journal, (Journal{"claimer:began1", "group:began[1]"}));

  journal.clear();
  moved(kOne);
  ended(kOne);
  EXPECT_EQ(journal, (Journal{"claimer:moved1", "group:moved[1]", "claimer:ended1", "group:ended[1]"}));
  EXPECT_EQ(input().activeTouches(), 0u);
}

TEST_F(InputRouterTest, SwallowedTouchesAreHiddenFromTheGroupListeners) {
  addGroup(scene, "board");
  Layer* button = addLayer(scene);
  // Lies above the board and takes touch 1 but declines touch 2. Swallowing is decided per touch,
  // so the board sees the same two-finger event with id 1 filtered out.
  addSingle(button, "button", Claims::Yes, Swallows::Yes, /*onlyId=*/1);
  TouchPoints both = {{1, Vec2(1, 1)}, {2, Vec2(2, 2)}};
  began(both);
  EXPECT_EQ(journal, (Journal{"button:began1", "button:began2", "board:began[2]"}));

  journal.clear();
  moved(both);
  EXPECT_EQ(journal, (Journal{"button:moved1", "board:moved[2]"}));
  journal.clear();
  ended({{1, Vec2(1, 1)}});
  EXPECT_EQ(journal, (Journal{"button:ended1"})) << "a swallowed touch never reaches the board";
  journal.clear();
  ended({{2, Vec2(2, 2)}});
  EXPECT_EQ(journal, (Journal{"board:ended[2]"}));
}

TEST_F(InputRouterTest, SeveralTouchesReachTheGroupInOneEvent) {
  addGroup(scene, "board");
  began({{1, Vec2(10, 10)}, {2, Vec2(50, 60)}});
  moved({{1, Vec2(12, 10)}, {2, Vec2(55, 60)}});
  EXPECT_EQ(journal.back(), "board:moved[1,2]");
  ASSERT_EQ(lastLocations.size(), 2u);
  // Index 1 is touch 2, since positions follow the order of the touches in the event.
  EXPECT_EQ(lastLocations[1], Vec2(55, 60));
  EXPECT_EQ(input().activeTouches(), 2u);
}

TEST_F(InputRouterTest, CancelGoesToTheClaimerAndTheGroup) {
  addGroup(scene, "board");
  addSingle(addLayer(scene), "scroll", Claims::Yes, Swallows::No);
  began(kOne);
  journal.clear();
  cancelled(kOne);
  EXPECT_EQ(journal, (Journal{"scroll:cancelled1", "board:cancelled[1]"}));
  // A cancel ends the touch just as a lift does, so the move sent next has no active touch to
  // belong to.
  EXPECT_EQ(input().activeTouches(), 0u);
  journal.clear();
  moved(kOne);  // no longer down
  EXPECT_TRUE(journal.empty());
}

TEST_F(InputRouterTest, FollowUpsGoToTheClaimerAlone) {
  Layer* low = addLayer(scene);
  Layer* high = addLayer(scene);
  addSingle(low, "low", Claims::Yes, Swallows::Yes);
  // Its swallow setting has no effect because it declines the touch: low is still asked, and then
  // claims.
  addSingle(high, "high", Claims::No, Swallows::Yes);
  began(kOne);
  journal.clear();
  moved(kOne);
  ended(kOne);
  EXPECT_EQ(journal, (Journal{"low:moved1", "low:ended1"}));
}

// One way of keeping a listener from hearing touches, applied once the listener is in place. The
// name labels a failure in the loop.
struct Silenced {
  const char* name;
  std::function<void(Node* owner, SingleTouchListener* listener, engine::Runtime& rt)> silence;
};

TEST_F(InputRouterTest, OnlyActiveVisibleOwnersInTheRunningSceneHearTouches) {
  const Silenced cases[] = {
      {"paused owner", [](Node* o, SingleTouchListener*, engine::Runtime&) { o->pause(); }},
      {"hidden owner", [](Node* o, SingleTouchListener*, engine::Runtime&) { o->setVisible(false); }},
      {"hidden ancestor",
       [](Node* o, SingleTouchListener*, engine::Runtime&) { o->getParent()->setVisible(false); }},
      {"disabled listener", [](Node*, SingleTouchListener* l, engine::Runtime&) { l->setEnabled(false); }},
      {"owner taken out", [](Node* o, SingleTouchListener*, engine::Runtime&) { o->removeFromParent(); }},
  };
  for (const Silenced& c : cases) {
    SCOPED_TRACE(c.name);
    Layer* base = addLayer(scene);
    // base lies under top, and top's claim would end the asking before base got its turn. A lone
    // "base:began1" therefore shows that top was passed over.
    addSingle(base, "base", Claims::Yes, Swallows::Yes);
    Layer* holder = addLayer(scene);
    Layer* top = addLayer(holder);
    // Removing top from its parent could drop the last reference to it. This one keeps it and its
    // listener alive through the event.
    engine::Ref<Layer> keep = top;
    SingleTouchListener* l = addSingle(top, "top", Claims::Yes, Swallows::Yes);
    c.silence(top, l, rt());
    journal.clear();
    began(kOne);
    EXPECT_EQ(journal, (Journal{"base:began1"}));
    // Lift the finger and take both layers off, or the next round would start with id 1 still down
    // and old claimers in the scene.
    ended(kOne);
    holder->removeFromParent();
    base->removeFromParent();
  }
}

TEST_F(InputRouterTest, CoveredSceneHearsNothingUntilUncovered) {
  addSingle(scene, "below", Claims::Yes, Swallows::No);
  addKeys(scene, "belowKeys");
  rt().pushScene(engine::Scene::create());
  // Pushing and popping take effect at the scene-change step, so a frame has to pass before the
  // touches that test the result.
  rt().step(kFrame);
  journal.clear();
  began(kOne);
  ended(kOne);
  input().keyReleased(KeyCode::Back);
  rt().step(kFrame);
  EXPECT_TRUE(journal.empty());

  rt().popScene();
  rt().step(kFrame);
  // Drops whatever the probe scene noted about its own hooks on coming back, leaving just the
  // touch notes to compare.
  journal.clear();
  began({{2, Vec2()}});
  EXPECT_EQ(journal, (Journal{"below:began2"}));
}

TEST_F(InputRouterTest, ListenersAddedDuringAnEventHearFromTheNextOne) {
  Layer* low = addLayer(scene);
  Layer* high = addLayer(scene);
  SingleTouchListener* lowListener = addSingle(low, "low", Claims::No, Swallows::No);
  SingleTouchListener* highListener = SingleTouchListener::create();
  bool addedOnce = false;
  highListener->onTouchBegan = [&](Touch*) {
    journal.push_back("high");
    // Changes the listeners in both directions within one event. low is removed before its turn
    // yet still hears began1, while late is topmost yet has to wait for touch 2. The flag keeps
    // that second touch from adding another listener.
    if (!addedOnce) {
      addedOnce = true;
      addSingle(addLayer(scene), "late", Claims::No, Swallows::No);  // topmost from now on
      low->removeListener(lowListener);
    }
    return false;
  };
  high->addListener(highListener);

  began(kOne);
  EXPECT_EQ(journal, (Journal{"high", "low:began1"})) << "the snapshot taken before the event holds";
  ended(kOne);
  journal.clear();
  began({{2, Vec2()}});
  EXPECT_EQ(journal, (Journal{"late:began2", "high"}));
}

TEST_F(InputRouterTest, KeyGoesToTheTopmostActiveKeyListenerAlone) {
  Layer* screen = addLayer(scene);
  Layer* overlay = addLayer(scene);
  Layer* popup = addLayer(scene);
  addKeys(screen, "screen");
  addKeys(overlay, "overlay");
  addKeys(popup, "popup");
  input().keyReleased(KeyCode::Back);
  rt().step(kFrame);
  EXPECT_EQ(journal, (Journal{"popup:released6"})) << "one press, one delivery";

  journal.clear();
  popup->pause();
  overlay->setVisible(false);  // visibility does not matter for keys
  input().keyPressed(KeyCode::Menu);
  // Escape is noted with the same code as Back, so the entry ends in 6 here too.
  input().keyReleased(KeyCode::Escape);
  rt().step(kFrame);
  EXPECT_EQ(journal, (Journal{"overlay:pressed", "overlay:released6"}));

  journal.clear();
  // This becomes the topmost key listener but has no release handler, and popup is still paused,
  // so the release goes on down to overlay.
  KeyListener* pressOnly = KeyListener::create();
  pressOnly->onKeyPressed = [this](KeyCode) { journal.push_back("pressOnly"); };
  addLayer(scene)->addListener(pressOnly);
  input().keyReleased(KeyCode::Back);
  rt().step(kFrame);
  EXPECT_EQ(journal, (Journal{"overlay:released6"})) << "a listener without a release handler is passed over";
}

TEST_F(InputRouterTest, CalleeAndOwnerStayAliveWhileAHandlerRemovesThem) {
  MortalLayer* layer = MortalLayer::create(&journal);
  scene->addChild(layer);
  rt().step(kFrame);  // the factory's autorelease is drained: the scene alone holds the layer
  SingleTouchListener* l = SingleTouchListener::create();
  int refsInside = 0;
  l->onTouchBegan = [](Touch*) { return true; };
  // Drops the scene's hold on the layer and the layer's hold on the listener while that listener's
  // own handler is running. The router must keep a reference to both until the call returns, or
  // the lines after the removal would read freed objects.
  l->onTouchEnded = [&, l](Touch*) {
    layer->removeFromParent();
    layer->removeListener(l);
    refsInside = layer->referenceCount();
    journal.push_back(l->isSwallowTouches() ? "swallows" : "passes");
  };
  layer->addListener(l);
  rt().step(kFrame);
  began(kOne);
  journal.clear();
  ended(kOne);
  EXPECT_GE(refsInside, 1) << "the owner was retained during the call";
  // "passes" shows that the listener could still be read after its removal, and that swallowing is
  // off by default. "layer:gone" comes second, so the layer died after the handler had finished
  // but within the same step.
  EXPECT_EQ(journal, (Journal{"passes", "layer:gone"}));
}

TEST_F(InputRouterTest, ClaimerThatLeftTheSceneGetsNoFollowUps) {
  addSingle(addLayer(scene), "old", Claims::Yes, Swallows::Yes);
  began(kOne);
  rt().replaceScene(engine::Scene::create());
  // The finger stays down while this frame swaps the scenes, which leaves the claimer outside the
  // running scene.
  rt().step(kFrame);
  journal.clear();
  ended(kOne);
  EXPECT_TRUE(journal.empty());
  // The end reached no listener, yet the router still has to forget the finger, or the touch would
  // count as active for good.
  EXPECT_EQ(input().activeTouches(), 0u);
}

TEST_F(InputRouterTest, FramePixelTouchesArriveInDesignPoints) {
  engine::View* view = engine::View::create(engine::View::kDefaultTitle, {768, 1024});
  // ShowAll takes the smaller of 768/320 = 2.4 and 1024/480 = 2.1333. The design is then 682.67
  // pixels wide, leaving a bar of 42.67 on either side. Frame x 256 becomes (256 - 42.67) / 2.1333
  // = 100, and y 512 becomes 480 - 512 / 2.1333 = 240.
  view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
  rt().setView(view);
  addGroup(scene, "board");
  input().touchesBeganInFrame({{7, Vec2(256, 512)}});
  rt().step(kFrame);
  ASSERT_EQ(lastLocations.size(), 1u);
  EXPECT_NEAR(lastLocations[0].x, 100, 1e-3);
  EXPECT_NEAR(lastLocations[0].y, 240, 1e-3);

  // The middle row used above gives 240 with or without turning the y axis over. Row 1024 tells
  // the two apart: 480 - 1024 / 2.1333 = 0.
  input().touchesMovedInFrame({{7, Vec2(256, 1024)}});
  input().touchesEndedInFrame({{7, Vec2(256, 1024)}});
  rt().step(kFrame);
  EXPECT_EQ(journal.back(), "board:ended[7]");
  EXPECT_NEAR(lastLocations[0].y, 0, 1e-3) << "the frame's bottom row is the design's y 0";
}

TEST_F(InputRouterTest, ATouchKeepsItsObjectAndHistoryAcrossPhases) {
  SingleTouchListener* l = SingleTouchListener::create();
  std::vector<Touch*> seen;
  Vec2 previous, start;
  l->onTouchBegan = [&](Touch* t) {
    seen.push_back(t);
    return true;
  };
  l->onTouchMoved = [&](Touch* t) {
    seen.push_back(t);
    // Each move overwrites both values, so after two moves they hold what the second one saw:
    // previous (2,2) and start still (1,1).
    previous = t->getPreviousLocation();
    start = t->getStartLocation();
  };
  scene->addListener(l);
  began({{3, Vec2(1, 1)}});
  moved({{3, Vec2(2, 2)}});
  moved({{3, Vec2(5, 5)}});
  ASSERT_EQ(seen.size(), 3u);
  // The same pointer in the first and third call means that one object serves the finger from
  // began onward, so a listener can recognise a finger by its pointer while it is down.
  EXPECT_EQ(seen[0], seen[2]);
  EXPECT_EQ(previous, Vec2(2, 2));
  EXPECT_EQ(start, Vec2(1, 1));
}

TEST_F(InputRouterTest, ResetDropsQueuedInputAndFingers) {
  addGroup(scene, "board");
  began(kOne);
  input().touchesMoved(kOne);
  // At this point one finger is down and one move is still queued, so reset has both kinds of
  // state to drop.
  input().reset();
  EXPECT_EQ(input().pendingEvents(), 0u);
  EXPECT_EQ(input().activeTouches(), 0u);
  journal.clear();
  rt().step(kFrame);
  EXPECT_TRUE(journal.empty());
}

}  // namespace

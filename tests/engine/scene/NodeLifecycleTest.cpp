// Entering and leaving the running scene, pause per node, clean-up, listeners, lifetime.
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Listener.h"

namespace engine {
namespace {

using testing::frame;
using testing::frames;
using testing::ProbeAction;
using testing::SceneTest;
using testing::Stage;

// Records its hooks (the overrides call the base first, as game screens do) and what it saw.
class Recorder : public Node {
 public:
  // The journal is borrowed, so it must outlive the recorder and any hook that still writes to it.
  static Recorder* create(std::string name, std::vector<std::string>* journal) {
    auto* r = createAutoreleased<Recorder>();
    r->mName = std::move(name);
    r->mJournal = journal;
    return r;
  }
  // The base call enters the children, so their lines reach the journal before this node's.
  // `onEntered` comes last, when the node is already running, so it can see or change a finished
  // entry.
  void onEnter() override {
    Node::onEnter();
    mJournal->push_back("enter " + mName);
    if (onEntered) onEntered(this);
  }
  // Writes before calling the base, while the node should still be running; the suffix in the
  // journal proves it. For the same reason a parent's line precedes its children's.
  void onExit() override {
    mJournal->push_back("exit " + mName + (isRunning() ? " (running)" : ""));
    Node::onExit();
  }
  // Optional extra step for one test; left empty, it is skipped.
  std::function<void(Recorder*)> onEntered;

 private:
  std::string mName;
  std::vector<std::string>* mJournal = nullptr;
};

class NodeLifecycleTest : public SceneTest {};

TEST_F(NodeLifecycleTest, EntryMarksRunningAndResumesBeforeTheChildrenEnter) {
  // Declared before the stage so that it is destroyed after it, and exit hooks that run while the
  // stage goes can still write here.
  std::vector<std::string> journal;
  Recorder* parent = Recorder::create("parent", &journal);
  Recorder* child = Recorder::create("child", &journal);
  parent->addChild(child);
  bool parentActiveWhenChildEntered = false;
  // Samples the parent from inside the child's entry. The parent has not yet written its own line
  // at that point, but it must already be running and not paused.
  child->onEntered = [&](Recorder* self) { parentActiveWhenChildEntered = self->getParent()->isActive(); };

  Stage stage;
  stage.scene->addChild(parent);
  // Overrides run after the base, so the child's own steps come before the parent's.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter child", "enter parent"}));
  EXPECT_TRUE(parentActiveWhenChildEntered);
  EXPECT_TRUE(child->isActive());
}

TEST_F(NodeLifecycleTest, ExitLeavesTheChildrenFirstThenPausesTheNode) {
  std::vector<std::string> journal;
  Stage stage;
  Recorder* parent = Recorder::create("parent", &journal);
  Recorder* child = Recorder::create("child", &journal);
  parent->addChild(child);
  stage.scene->addChild(parent);
  // Drops the entry lines so that the comparison below sees the exit alone.
  journal.clear();

  parent->retain();
  parent->removeFromParentAndCleanup(false);
  // The parent's line comes first because the override writes before the base handles the
  // children. Both lines carry the suffix, so neither node had stopped running when its hook
  // began.
  EXPECT_EQ(journal, (std::vector<std::string>{"exit parent (running)", "exit child (running)"}));
  EXPECT_FALSE(parent->isRunning());
  EXPECT_TRUE(parent->isPaused());
  EXPECT_TRUE(child->isPaused());
  parent->release();
}

TEST_F(NodeLifecycleTest, APauseMadeByAnEntryStepSticks) {
  std::vector<std::string> journal;
  Ref<Scene> scene(Scene::create());
  Recorder* layer = Recorder::create("layer", &journal);
  // The child pauses the scene while the scene's own entry is still in progress. The scene must
  // have resumed itself before entering its children, or it would cancel this pause at the end.
  layer->onEntered = [](Recorder* self) { self->getParent()->pause(); };
  scene->addChild(layer);
  ProbeAction* delayed = ProbeAction::create(0);
  scene->runAction(delayed);

  // The scene is entered by hand, without a stage, so the test also has to exit and clean it up at
  // the end.
  scene->onEnter();
  EXPECT_TRUE(scene->isRunning());
  EXPECT_TRUE(scene->isPaused());
  // Pausing the scene does not reach the layer, which stays active.
  EXPECT_TRUE(layer->isActive());
  frame();
  EXPECT_TRUE(delayed->progress.empty()) << "work queued on the paused scene waits";
  scene->resume();
  frame();
  EXPECT_EQ(delayed->progress, std::vector<float>{1.0f});
  scene->onExit();
  scene->cleanup();
}

TEST_F(NodeLifecycleTest, PauseIsPerNodeAndALateChildOfAPausedParentRuns) {
  Stage stage;
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  stage.scene->addChild(parent);
  ProbeAction* parentWork = ProbeAction::create(1);
  ProbeAction* childWork = ProbeAction::create(1);
  parent->runAction(parentWork);
  child->runAction(childWork);

  // Stops the parent's own work and nothing below it: `child` goes on, and `late`, added under the
  // paused parent, enters as active. That is why one tick moves two of the three actions.
  parent->pause();
  Node* late = Node::create();
  parent->addChild(late);
  ProbeAction* lateWork = ProbeAction::create(1);
  late->runAction(lateWork);
  frame(0.25f);

  EXPECT_TRUE(parentWork->progress.empty());
  EXPECT_EQ(childWork->progress.size(), 1u);
  EXPECT_EQ(lateWork->progress.size(), 1u);
  EXPECT_TRUE(late->isActive());
  stage.scene->removeAllChildren();
}

TEST_F(NodeLifecycleTest, EntryResumesAPausedNode) {
  Stage stage;
  Node* node = Node::create();
  node->retain();
  stage.scene->addChild(node);
  // This pause is explicit, and leaving the scene pauses the node as well. Entering again lifts
  // both, so a caller can't count on a pause surviving removal and return.
  node->pause();
  node->removeFromParentAndCleanup(false);
  stage.scene->addChild(node);
  EXPECT_TRUE(node->isActive());
  node->release();
  stage.scene->removeAllChildren();
}

TEST_F(NodeLifecycleTest, CleanupIsRecursiveAndKeepsListeners) {
  Stage stage;
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  stage.scene->addChild(parent);
  child->runAction(ProbeAction::create(1));
  child->schedule(
      "tick", [](float) {}, 0.1f);
  SingleTouchListener* listener = SingleTouchListener::create();
  child->addListener(listener);
  // Needed because the parent and its subtree are inspected after removal and then added again.
  parent->retain();

  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(child->getNumberOfRunningActions(), 0);
  EXPECT_FALSE(child->isScheduled("tick"));
  // Clean-up drops the actions and scheduled calls but leaves listeners attached, so the node
  // needs no new listener when it returns.
  ASSERT_EQ(child->getListeners().size(), 1u);
  EXPECT_EQ(listener->getOwner(), child);

  // Added to a running scene again, the node and its listener work again.
  stage.scene->addChild(parent);
  EXPECT_TRUE(child->isActive());
  EXPECT_EQ(listener->getOwner(), child);
  parent->release();
  stage.scene->removeAllChildren();
}

TEST_F(NodeLifecycleTest, ListenersAreOwnedOnceAndDetachedWhenTheirNodeGoes) {
  testing::LogCapture logs;
  // Held separately so that its owner can still be read after the node is destroyed.
  Ref<KeyListener> listener(KeyListener::create());
  Ref<Node> first(Node::create());
  Node* second = Node::create();
  first->addListener(listener);
  first->addListener(listener);  // same owner: no duplicate
  // A listener has one owner. Moving it needs `removeListener` first; otherwise the second node
  // refuses it, logs the reason and stays without it.
  second->addListener(listener);
  EXPECT_EQ(first->getListeners().size(), 1u);
  EXPECT_TRUE(second->getListeners().empty());
  EXPECT_TRUE(logs.contains("another node"));

  first->removeListener(listener);
  EXPECT_EQ(listener->getOwner(), nullptr);
  first->addListener(listener);
  // Clears the pool's references, so setting `first` to null destroys the node. The listener
  // survives through its own `Ref` and must not keep pointing at the dead owner.
  ReleasePool::instance().drain();
  first = nullptr;
  EXPECT_EQ(listener->getOwner(), nullptr);
}

TEST_F(NodeLifecycleTest, ATreeWithWorkAndListenersLeavesNothingBehind) {
  {
    Stage stage;
    for (int i = 0; i < 3; ++i) {
      Node* layer = Layer::create();
      Node* leaf = Node::create();
      layer->addChild(leaf);
      stage.scene->addChild(layer);
      // Lasts far longer than the three ticks below, so it is still pending when the stage goes.
      // The 0.05 second action on the layer finishes within them, so both ended and unfinished
      // work is covered.
      leaf->runAction(ProbeAction::create(10));
      layer->runAction(ProbeAction::create(0.05f));
      leaf->schedule(
          "s", [](float) {}, 0.5f);
      leaf->addListener(GroupTouchListener::create());
    }
    frames(3);
  }
  // Removal without clean-up of an unowned tree: its pending work goes with it.
  {
    Stage stage;
    Node* node = Node::create();
    stage.scene->addChild(node);
    node->runAction(ProbeAction::create(10));
    node->scheduleOnce(
        "later", [](float) {}, 5);
    // No clean-up is asked for and no reference is kept, so the action and the delayed call can't
    // rely on an explicit stop; they have to go when the node is freed.
    node->removeFromParentAndCleanup(false);
  }
}

}  // namespace
}  // namespace engine

// Node tools: tag searches in drawing order, the screen layer on top of a scene, value lookups that
// never insert, and pausing whole subtrees with an exception.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyBasePopup.h"
#include "Classes/foundation/MyBaseScene.h"
#include "SceneTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"

namespace {

// The default tag of a Spec, so a node whose Spec names no tag is built untagged.
constexpr int kNoTag = engine::Node::INVALID_TAG;

// A node of a test tree: its name, tag, local z and children.
struct Spec {
  // Not explicit on purpose of use: nested braces such as {"a1", 7} turn into a Spec inside a
  // children list, and trailing arguments can be left out.
  Spec(std::string name_, int tag_ = kNoTag, int z_ = 0, std::vector<Spec> children_ = {})
      : name(std::move(name_)), tag(tag_), z(z_), children(std::move(children_)) {}
  std::string name;
  int tag;
  int z;
  std::vector<Spec> children;
};

// Builds a subtree from the bottom up: each child is finished by the recursive call before it is
// attached. The z of a Spec is handed to its parent's addChild, so the z of the outermost Spec has
// no effect.
engine::Node* build(const Spec& spec) {
  engine::Node* node = engine::Node::create();
  node->setName(spec.name);
  node->setTag(spec.tag);
  for (const Spec& child : spec.children) node->addChild(build(child), child.z);
  return node;
}

// Turns nodes into names so that a failed comparison prints readable text. A null entry becomes
// "<null>" instead of being dereferenced.
std::vector<std::string> names(const std::vector<engine::Node*>& nodes) {
  std::vector<std::string> out;
  for (engine::Node* node : nodes) out.push_back(node ? node->getName() : "<null>");
  return out;
}

TEST(MyHelpersFindByTag, DepthFirstInDrawingOrder) {
  struct Case {
    const char* what;
    Spec tree;
    int tag;
    std::vector<std::string> all;  // findByTagAll; findByTag answers the first or null
  };
  // In the drawing order case, "late" is added second but has z -1, so its subtree is walked
  // before "early" at z 0. "late" itself is untagged, yet its child still comes out first, giving
  // "late-child", "early".
  const Case cases[] = {
      {"a child's child comes before the next child",
       {"root", kNoTag, 0, {{"a", kNoTag, 0, {{"a1", 7}}}, {"b", 7}}},
       7,
       {"a1", "b"}},
      {"the node passed in is never answered", {"root", 5, 0, {{"a", kNoTag, 0, {{"a1"}}}}}, 5, {}},
      {"tag 0 is a real tag; untagged nodes are not tag 0",
       {"root", kNoTag, 0, {{"untagged"}, {"zero", 0}, {"other", 3}}},
       0,
       {"zero"}},
      {"asking for 'no tag' finds nothing",
       {"root", kNoTag, 0, {{"untagged"}, {"inner", 1, 0, {{"untagged2"}}}}},
       kNoTag,
       {}},
      {"a parent before its tagged descendants, siblings in order",
       {"root", kNoTag, 0, {{"p", 3, 0, {{"c1", 3}, {"c2", 3}}}, {"q", 3}}},
       3,
       {"p", "c1", "c2", "q"}},
      {"drawing order: a lower z added later comes first",
       {"root", kNoTag, 0, {{"early", 4}, {"late", kNoTag, -1, {{"late-child", 4}}}}},
       4,
       {"late-child", "early"}},
      {"no node has the tag", {"root", kNoTag, 0, {{"a", 1}, {"b", 2}}}, 9, {}},
  };
  // Both searches are checked against the same list, which ties findByTag to the first entry of
  // findByTagAll and to null when that list is empty.
  for (const Case& c : cases) {
    engine::Node* root = build(c.tree);
    EXPECT_EQ(names(MyHelpers::findByTagAll(root, c.tag)), c.all) << c.what;
    engine::Node* first = MyHelpers::findByTag(root, c.tag);
    if (c.all.empty()) {
      EXPECT_EQ(first, nullptr) << c.what;
    } else {
      // ASSERT leaves the test here on null, because the next line dereferences the pointer.
      ASSERT_NE(first, nullptr) << c.what;
      EXPECT_EQ(first->getName(), c.all.front()) << c.what;
    }
  }
  EXPECT_EQ(MyHelpers::findByTag(nullptr, 1), nullptr);
  EXPECT_TRUE(MyHelpers::findByTagAll(nullptr, 1).empty());
  // This test runs no frames, so the pool is drained by hand to let the trees go.
  engine::ReleasePool::instance().drain();
}

enum class Kind { Screen, Popup, Loading, Plain };

// Each Kind returns from inside the switch. The null at the end is reached only by a value outside
// the enum.
engine::Node* make(Kind kind) {
  switch (kind) {
    case Kind::Screen:
      return engine::createAutoreleased<MyBaseScene>();
    case Kind::Popup:
      return engine::createAutoreleased<MyBasePopup>();
    case Kind::Loading:
      return engine::createAutoreleased<LoadingScene>();
    case Kind::Plain:
      return engine::Node::create();
  }
  return nullptr;
}

// The last child decides. A screen on top is answered itself. A popup or the overlay on top is
// stepped over once, so {Screen, Popup, Loading} answers index 1, the popup, and not the screen at
// 0. With nothing beneath, the popup or overlay itself is answered. A plain node on top, or
// directly beneath the popup, gives null.
TEST(MyHelpersSceneToMyBaseScene, FindsTheScreenUnderAPopupOrTheOverlay) {
  struct Case {
    const char* what;
    std::vector<Kind> children;
    int expected;  // index of the child answered, -1 for null
  };
  const Case cases[] = {
      {"no children", {}, -1},
      {"a screen alone", {Kind::Screen}, 0},
      {"a popup over a screen", {Kind::Screen, Kind::Popup}, 0},
      {"a popup alone", {Kind::Popup}, 0},
      {"the loading overlay over a screen", {Kind::Screen, Kind::Loading}, 0},
      {"the loading overlay alone", {Kind::Loading}, 0},
      {"the last child is no screen", {Kind::Screen, Kind::Plain}, -1},
      {"a popup over a plain node", {Kind::Plain, Kind::Popup}, -1},
      {"a popup over a popup answers the lower popup", {Kind::Popup, Kind::Popup}, 0},
      {"the overlay over a popup over a screen", {Kind::Screen, Kind::Popup, Kind::Loading}, 1},
      {"a screen over a screen answers the top one", {Kind::Screen, Kind::Screen}, 1},
  };
  for (const Case& c : cases) {
    engine::Scene* scene = engine::Scene::create();
    for (Kind kind : c.children) scene->addChild(make(kind));
    // The index works as a position among the children because they were added in table order with
    // no z given. The sign is tested before the cast, since -1 as size_t would be a huge index.
    engine::Node* expected = c.expected < 0 ? nullptr : scene->getChildren()[static_cast<size_t>(c.expected)];
    EXPECT_EQ(MyHelpers::sceneToMyBaseScene(scene), expected) << c.what;
  }
  EXPECT_EQ(MyHelpers::sceneToMyBaseScene(nullptr), nullptr);
  engine::ReleasePool::instance().drain();
}

TEST(MyHelpersGetValue, AnswersStoredValuesAndOneSharedNullWithoutInserting) {
  engine::VarMap map;
  map["score"] = 120;
  map["name"] = "pyramid";

  const engine::Var& score = MyHelpers::getValue(map, "score");
  // The addresses are compared, so an equal copy would fail. The test reads the map with at()
  // because operator[] would insert missing keys itself and spoil the size check below.
  EXPECT_EQ(&score, &map.at("score")) << "a reference to the stored value, not a copy";
  EXPECT_EQ(score.asInt(), 120);

  const engine::Var& absent = MyHelpers::getValue(map, "absent");
  const engine::Var& again = MyHelpers::getValue(map, "other");
  EXPECT_TRUE(absent.isNull());
  // Two different missing keys are used, so the equal addresses cannot come from one key being
  // looked up twice.
  EXPECT_EQ(&absent, &again) << "the same shared null value each time";
  EXPECT_EQ(&absent, &engine::Var::null());
  EXPECT_EQ(absent.asInt(), 0);
  EXPECT_EQ(absent.asString(), "");
  EXPECT_FALSE(absent.asBool());
  EXPECT_EQ(map.size(), 2u) << "looking up never inserts";
  EXPECT_EQ(map.count("absent"), 0u);
}

// A running scene whose nodes each turn 90 degrees per second (sums of frames stay exact), so a node's
// rotation shows how far its actions advanced.
class MyHelpersPauseTest : public foundation_test::AssetTest {
 protected:
  // Builds root with children a and b, where a holds a1, and b holds b1, which holds b2. That
  // gives the tests a sibling branch and a grandchild on the excepted side.
  void SetUp() override {
    AssetTest::SetUp();
    scene = startScene();
    root = add(scene, "root");
    a = add(root, "a");
    a1 = add(a, "a1");
    b = add(root, "b");
    b1 = add(b, "b1");
    b2 = add(b1, "b2");
    // 720 degrees in 8 seconds is 90 per second. The long duration matters: the tests step about a
    // second at most, so no turn ends by itself and stands still for a reason other than pausing.
    for (engine::Node* node : all()) node->runAction(engine::act::turnBy(8.0f, 720.0f));
    step(1);  // actions first advance in the frame after they were started
  }

  engine::Node* add(engine::Node* parent, const std::string& name) {
    engine::Node* node = engine::Node::create();
    node->setName(name);
    parent->addChild(node);
    return node;
  }
  // Parents come before children, in the order the nodes were added. The expected lists of
  // rotations rely on this order, so a change here has to be repeated there.
  std::vector<engine::Node*> all() const { return {root, a, a1, b, b1, b2}; }
  void step(int frames) { engine::Runtime::instance().stepFrames(frames, kFrame); }
  // Rotations now, in the order of all().
  std::vector<float> turned() const {
    std::vector<float> out;
    for (engine::Node* node : all()) out.push_back(node->getRotation());
    return out;
  }

  // Plain pointers that are not retained here; the nodes live through the tree under the running
  // scene.
  engine::Scene* scene = nullptr;
  engine::Node *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr, *b2 = nullptr;
};

TEST_F(MyHelpersPauseTest, PauseAllSkipsTheExceptedSubtreeAndResumeAllGoesOnFromThere) {
  const float start = root->getRotation();
  // Guards the comparisons that follow: if the turns had not begun, the stored start would say
  // nothing about continuing from there.
  ASSERT_GT(start, 0.0f);
  MyHelpers::pauseAll(root, b1);
  step(4);  // half a second: 45 degrees for what still runs
  const float later = start + 45.0f;
  EXPECT_EQ(turned(), (std::vector<float>{start, start, start, start, later, later}))
      << "b1 and its child b2 keep running, everything else stands";
  for (engine::Node* node : {root, a, a1, b}) EXPECT_TRUE(node->isPaused()) << node->getName();
  EXPECT_FALSE(b1->isPaused());
  EXPECT_FALSE(b2->isPaused());

  MyHelpers::resumeAll(root);
  step(4);
  // b1 and b2 ran through both halves, so they stand at start + 90. The others ran only after the
  // resume and reach start + 45, with no jump to make up for the time they were paused.
  EXPECT_EQ(turned(), (std::vector<float>{later, later, later, later, later + 45, later + 45}))
      << "paused actions continue from where they stood";
  for (engine::Node* node : all()) EXPECT_FALSE(node->isPaused()) << node->getName();
}

// The exception covers the whole subtree of the node it names, so naming the starting node leaves
// nothing to pause.
TEST_F(MyHelpersPauseTest, ExceptingTheNodeItselfPausesNothing) {
  MyHelpers::pauseAll(root, root);
  for (engine::Node* node : all()) EXPECT_FALSE(node->isPaused()) << node->getName();
  // Nothing is checked after this call; the test just has to survive a null node.
  MyHelpers::pauseAll(nullptr, nullptr);
}

TEST_F(MyHelpersPauseTest, ChildrenFormsLeaveTheNodeItselfRunning) {
  MyHelpers::pauseChildrenAll(root);
  EXPECT_FALSE(root->isPaused());
  for (engine::Node* node : {a, a1, b, b1, b2}) EXPECT_TRUE(node->isPaused()) << node->getName();

  // A null exception means that nothing is spared. It also pauses root, which the children form
  // above had left running, so that the next check can show root staying paused.
  MyHelpers::pauseAll(root, nullptr);
  MyHelpers::resumeChildrenAll(root);
  EXPECT_TRUE(root->isPaused()) << "resumeChildrenAll does not resume the node itself";
  for (engine::Node* node : {a, a1, b, b1, b2}) EXPECT_FALSE(node->isPaused()) << node->getName();
}

// Each node already runs the turn from SetUp. That is why an untouched b counts one action, and b1
// counts two once its fade has been added.
TEST_F(MyHelpersPauseTest, FadeOutChildrenFadesTheChildrenAndHandsBackOneForTheNode) {
  engine::IntervalAction* own = MyHelpers::fadeOutChildren(b, 1.0f);
  ASSERT_NE(own, nullptr);
  EXPECT_FLOAT_EQ(own->getDuration(), 1.0f);
  EXPECT_EQ(b->getNumberOfRunningActions(), 1) << "the answered fade is not run on the node";
  EXPECT_EQ(b1->getNumberOfRunningActions(), 2);
  b->runAction(own);  // NOTE: autoreleased, so it is run within the frame it was made in
  // Nine frames of an eighth of a second make 1.125 seconds, one frame more than the one-second
  // fades need, as an action does not advance in the frame that starts it.
  step(9);
  EXPECT_EQ(b1->getOpacity(), 0);
  EXPECT_EQ(b->getOpacity(), 0);
  EXPECT_EQ(b2->getOpacity(), 255) << "only direct children fade";
}

}  // namespace

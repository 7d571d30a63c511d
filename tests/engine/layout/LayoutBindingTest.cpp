// Binding a layout to its owner: members in file order with kind checks, handlers only for the
// owner that asks, and the loaded hook last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/layout/Binding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/Window.h"
#include "engine/ui/PushButton.h"

namespace engine {
namespace {

// Parses small layouts, builds them for an owner and checks which of the owner's callbacks ran, in
// what order and with what arguments. TestOwner plays all the roles at once: it takes members,
// resolves handlers and receives the loaded hook, and it records the calls for the tests to read.
// The fixture creates the owner before each test and compares the count of live objects at the
// end, so a tree or owner that stays alive fails the test.
constexpr const char* kOwnerSource = "Classes/TestPopup";

// An owner as game screens write them: it takes a few names with kind checks.
class TestOwner : public Object, public MemberBinder, public HandlerResolver, public LoadedHook {
 public:
  bool init() { return true; }

  // Records the offer before looking at the name, so offered also lists names that the owner does
  // not take. The answer true means the name is known, even when bindTyped refused the node for
  // its kind; false means the name is not one of its members.
  bool bindMember(Object* target, const std::string& name, Node* node) override {
    offered.push_back(name);
    targets.push_back(target);
    if (name == "titleLabel") {
      // The source, function and number are plain data for the log: a refusal here is written as
      // "Classes/TestPopup function:bindMember line:38".
      bindTyped(node, titleLabel, kOwnerSource, "bindMember", 38);
      return true;
    }
    if (name == "okButton") {
      bindTyped(node, okButton, kOwnerSource, "bindMember", 39);
      return true;
    }
    if (name == "animeSpr") {
      bindTyped(node, animeSpr, kOwnerSource, "bindMember", 40);
      return true;
    }
    return false;
  }

  ControlHandler resolveControl(Object* target, const std::string& name) override {
    controlAsks.push_back({target, name});
    // An empty handler is the refusal. The target is compared as well as the name, since a layout
    // can ask on behalf of another object such as the root.
    if (target != this || name != "onClickOk") return {};
    // The lambda holds a raw this, so the owner has to be alive whenever the button fires.
    return [this](Object* sender, ButtonEvent event) {
      clicks.push_back(sender);
      EXPECT_EQ(event, ButtonEvent::TouchUpInside);
    };
  }

  MenuHandler resolveMenu(Object* target, const std::string& name) override {
    if (target != this || name != "onClickDot") return {};
    return [this](Object* sender) { activations.push_back(sender); };
  }

  void onLayoutLoaded(Node* root) override {
    loadedRoots.push_back(root);
    // A snapshot of the moment of the hook. Reading the pointers after the build could not show
    // whether they were already bound when it ran.
    membersAtLoad = {titleLabel != nullptr, okButton != nullptr, animeSpr != nullptr};
  }

  struct Ask {
    Object* target;
    std::string name;
  };

  TextLabel* titleLabel = nullptr;
  PushButton* okButton = nullptr;
  Sprite* animeSpr = nullptr;
  std::vector<std::string> offered;
  std::vector<Object*> targets;
  std::vector<Ask> controlAsks;
  std::vector<Object*> clicks;
  std::vector<Object*> activations;
  std::vector<Node*> loadedRoots;
  std::vector<bool> membersAtLoad;
};

class LayoutBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setWindowSize(Size(320, 480));
    // Counted before the owner is created, so the check in TearDown covers the owner as well.
    mLive = Object::liveCount();
    owner = createAutoreleased<TestOwner>();
  }
  void TearDown() override {
    // The order matters: the Ref lets go first, then the pool drops its own hold on the owner and
    // the trees, and the count is compared after that.
    owner = nullptr;
    ReleasePool::instance().drain();
    EXPECT_EQ(Object::liveCount(), mLive);
  }

  // A parse error fails the test with its text and gives null, so callers assert the root before
  // using it. The returned tree is not held here; a test that drains the pool must not touch it
  // afterwards.
  static Node* build(const std::string& text, Object* asker) {
    std::string error;
    std::optional<LayoutDesc> layout = LayoutParser::parse(text, "Popup.ccbi", &error);
    EXPECT_TRUE(layout) << error;
    return layout ? LayoutBuilder::build(*layout, "Popup.ccbi", asker) : nullptr;
  }

  Ref<TestOwner> owner;

 private:
  long mLive = 0;
};

// The member titleLabel sits on a Sprite although the owner expects a TextLabel, which gives the
// mismatch the tests need. rootLayer, popup and detailLabel are names the owner does not take.
const char* kPopup = R"({"version": 1, "root": {"class": "Layer", "member": "rootLayer", "children": [
  {"class": "Node", "member": "popup", "children": [
    {"class": "Sprite", "member": "titleLabel"},
    {"class": "TextLabel", "member": "detailLabel"}
  ]},
  {"class": "PushButton", "member": "okButton", "tag": 0, "onTouchUpInside": "onClickOk"},
  {"class": "Sprite", "member": "animeSpr"}
]}})";

TEST_F(LayoutBindingTest, MembersAreOfferedInFileOrder) {
  Node* root = build(kPopup, owner);
  ASSERT_TRUE(root);
  // A parent is offered before its children, and a whole branch before the next sibling: popup and
  // its two children come before okButton.
  EXPECT_EQ(owner->offered, (std::vector<std::string>{"rootLayer", "popup", "titleLabel", "detailLabel",
                                                      "okButton", "animeSpr"}));
  for (Object* target : owner->targets) EXPECT_EQ(target, owner.get());
}

TEST_F(LayoutBindingTest, WrongKindIsLoggedAndLeftNullWhileLoadingGoesOn) {
  LogCapture capture;
  Node* root = build(kPopup, owner);
  ASSERT_TRUE(root);
  EXPECT_EQ(owner->titleLabel, nullptr);  // a Sprite is not a label
  ASSERT_TRUE(owner->okButton);           // later members are still bound
  EXPECT_EQ(owner->okButton, root->getChildByTag(0));
  ASSERT_TRUE(owner->animeSpr);
  EXPECT_EQ(capture.textsAt(LogPriority::Error),
            std::vector<std::string>{"Classes/TestPopup function:bindMember line:38"});
}

TEST_F(LayoutBindingTest, BindTypedRefusesANullNode) {
  LogCapture capture;
  Sprite* member = Sprite::create();  // a value bound before must be cleared
  EXPECT_FALSE(bindTyped(nullptr, member, "Classes/X", "f", 7));
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(capture.textsAt(LogPriority::Error), std::vector<std::string>{"Classes/X function:f line:7"});
}

TEST_F(LayoutBindingTest, LoadedHookRunsLastWithTheRoot) {
  Node* root = build(kPopup, owner);
  ASSERT_TRUE(root);
  EXPECT_EQ(owner->loadedRoots, std::vector<Node*>{root});
  // titleLabel was refused for its kind and is false; the two true values show that binding was
  // finished before the hook.
  EXPECT_EQ(owner->membersAtLoad, (std::vector<bool>{false, true, true}));
}

TEST_F(LayoutBindingTest, HandlersResolveOnlyForTheOwnerThatAsks) {
  LogCapture capture;
  // Button 1 names no target and is asked for the owner, button 2 for the root, and button 3 for
  // the owner but with an unknown name. Button 4 names no handler, so three questions are expected
  // from four buttons.
  Node* root = build(R"({"version": 1, "root": {"class": "Node", "children": [
    {"class": "PushButton", "tag": 1, "onTouchUpInside": "onClickOk"},
    {"class": "PushButton", "tag": 2, "onTouchUpInside": "onClickOk", "target": "root"},
    {"class": "PushButton", "tag": 3, "onTouchUpInside": "onClickUnknown", "target": "owner"},
    {"class": "PushButton", "tag": 4}
  ]}})",
                     owner);
  ASSERT_TRUE(root);
  ASSERT_EQ(owner->controlAsks.size(), 3u);
  EXPECT_EQ(owner->controlAsks[0].target, owner.get());
  EXPECT_EQ(owner->controlAsks[1].target, root);  // asked on behalf of the root: not itself
  EXPECT_EQ(owner->controlAsks[2].name, "onClickUnknown");

  auto button = [&](int tag) { return dynamic_cast<PushButton*>(root->getChildByTag(tag)); };
  EXPECT_TRUE(button(1)->hasHandler(ButtonEvent::TouchUpInside));
  for (int inert : {2, 3, 4}) EXPECT_FALSE(button(inert)->hasHandler(ButtonEvent::TouchUpInside)) << inert;

  button(1)->sendEvent(ButtonEvent::TouchUpInside);
  // Button 2 has no handler, so its event must pass without effect and leave one click in the
  // list.
  button(2)->sendEvent(ButtonEvent::TouchUpInside);
  EXPECT_EQ(owner->clicks, std::vector<Object*>{button(1)});
  EXPECT_EQ(capture.textsAt(LogPriority::Warn).size(), 2u);  // the two inert buttons are named
}

TEST_F(LayoutBindingTest, EachLoadAsksItsOwnOwner) {
  Ref<TestOwner> other = createAutoreleased<TestOwner>();
  // The button is itself the root, so the result of each build can be cast directly.
  const char* file = R"({"version": 1, "root": {"class": "PushButton", "onTouchUpInside": "onClickOk"}})";
  auto* first = dynamic_cast<PushButton*>(build(file, owner));
  auto* second = dynamic_cast<PushButton*>(build(file, other));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(owner->controlAsks.size(), 1u);
  EXPECT_EQ(other->controlAsks.size(), 1u);
  second->sendEvent(ButtonEvent::TouchUpInside);
  // Sending through the second button must reach the second owner alone, although both trees come
  // from the same text.
  EXPECT_TRUE(owner->clicks.empty());
  EXPECT_EQ(other->clicks, std::vector<Object*>{second});
}

TEST_F(LayoutBindingTest, MenuEntriesGetMenuHandlers) {
  Node* root = build(R"({"version": 1, "root": {"class": "Menu", "children": [
    {"class": "MenuEntry", "tag": 1, "onActivate": "onClickDot"},
    {"class": "MenuEntry", "tag": 2, "onActivate": "onClickDot", "target": "root"}
  ]}})",
                     owner);
  ASSERT_TRUE(root);
  auto* known = dynamic_cast<MenuEntry*>(root->getChildByTag(1));
  auto* inert = dynamic_cast<MenuEntry*>(root->getChildByTag(2));
  ASSERT_TRUE(known && inert);
  known->activate();
  // The inert entry has no handler, and activating it must do nothing.
  inert->activate();
  EXPECT_EQ(owner->activations, std::vector<Object*>{known});
}

TEST_F(LayoutBindingTest, OwnersWithoutInterfacesOrNoOwnerAtAll) {
  // Plain has none of the owner interfaces, so members and handlers have no one to go to. The
  // build must still succeed, just as it does with a null owner.
  struct Plain : Object {
    bool init() { return true; }
  };
  Ref<Plain> plain = createAutoreleased<Plain>();
  EXPECT_TRUE(build(kPopup, plain));
  EXPECT_TRUE(build(kPopup, nullptr));
}

}  // namespace
}  // namespace engine

// The widget classes in layout files: nine-patches, scroll panes, text fields and particle
// emitters, their properties, their stand-ins for missing pictures, and the mistakes named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LayoutTestSupport.h"
#include "LogCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/InputRouter.h"
#include "engine/core/Runtime.h"
#include "engine/layout/Binding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutParser.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/Window.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/ScrollPane.h"
#include "engine/ui/TextField.h"
#include "support/FileRootsGuard.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Turns snippets of JSON into live widgets in two steps, LayoutParser::parse and then
// LayoutBuilder::build, and compares their getters with the text. The fixture's build helper wraps
// a snippet as the children of a root node and names the fixture sheet, only picks out a single
// child by type, and parseError expects the text to be refused. Mistakes in the text stop at the
// parser, whereas missing pictures get past it and end as warnings beside empty widgets. The last
// tests add an owner that takes members by name, and a drag through the running scene.
constexpr const char* kParticleFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>duration</key><real>0.2</real>
  <key>maxParticles</key><integer>10</integer>
  <key>particleLifespan</key><real>0.3</real>
</dict></plist>
)";

class LayoutWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useLayoutFixtures();
    particlePath = mFolder.file("sparks.plist");
    // The unnamed stream is closed, and so flushed, at the end of this statement; a named one
    // could keep the text in its buffer until SetUp returned.
    std::ofstream(particlePath) << kParticleFile;
    mLive = Object::liveCount();
  }

  void TearDown() override {
    // Trees made by build belong to the pool, so this drain is what frees them. The caches are
    // emptied next, so that nothing they keep from loading is counted.
    ReleasePool::instance().drain();
    FrameAtlas::instance().removeAll();
    TextureStore::instance().removeAll();
    EXPECT_EQ(Object::liveCount(), mLive);
  }

  // The snippet becomes the root's child list, so several nodes may be given with commas between
  // them. The sheet supplies the layout_red and layout_blue frames. The answer is null after a
  // failed parse, which is also recorded as a test failure; otherwise the caller gets a bare
  // pointer that is good until the pool is drained.
  static Node* build(const std::string& children, Object* owner = nullptr) {
    std::string text = R"({"version": 1, "sheets": ["LayoutSheet.plist"],
      "root": {"class": "Node", "size": [200, 100], "children": [)" +
                       children + "]}}";
    std::string error;
    std::optional<LayoutDesc> layout = LayoutParser::parse(text, "Widgets.ccbi", &error);
    EXPECT_TRUE(layout) << error;
    return layout ? LayoutBuilder::build(*layout, "Widgets.ccbi", owner) : nullptr;
  }

  // Stops at the parser and names no sheet, so the mistakes tried with it have to be found from
  // the text alone.
  static std::string parseError(const std::string& children) {
    std::string text = R"({"version": 1, "root": {"class": "Node", "children": [)" + children + "]}}";
    std::string error;
    EXPECT_FALSE(LayoutParser::parse(text, "Widgets.ccbi", &error));
    return error;
  }

  // Null stands for a missing root, a child count other than one and a child of another type, so a
  // single ASSERT on the result covers a failed build as well.
  template <class T>
  static T* only(Node* root) {
    if (!root || root->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<T*>(root->getChildren()[0]);
  }

  std::string particlePath;

 private:
  testsupport::TempFolder mFolder{"layout-widgets"};
  testsupport::FileRootsGuard mFileRoots;
  long mLive = 0;
};

TEST_F(LayoutWidgetsTest, NinePatchOfAFrameWithItsCapsAndSize) {
  auto* patch = only<NinePatch>(build(R"({"class": "NinePatch", "frame": "layout_red", "capLeft": 1,
    "capRight": 2, "capTop": 3, "size": [40, 20], "color": "#777777"})"));
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->getSpriteFrameName(), "layout_red");
  EXPECT_EQ(patch->getPreferredSize(), Size(40, 20));
  // Borders of 1 left, 2 right, 3 top, and a third of 8 at the bottom.
  const Rect& caps = patch->getCapInsets();
  // The insets describe the stretching middle and not the borders: the origin is the left and top
  // border, the size is what remains of the 8 by 8 frame. The width is 8 - 1 - 2 = 5. No bottom
  // cap is given, so it falls back to a third, and the height is 8 - 3 - 2.67 = 2.33.
  EXPECT_FLOAT_EQ(caps.origin.x, 1);
  EXPECT_FLOAT_EQ(caps.origin.y, 3);
  EXPECT_FLOAT_EQ(caps.size.width, 5);
  EXPECT_FLOAT_EQ(caps.size.height, 8 - 3 - 8.f / 3);
  EXPECT_EQ(patch->getColor(), Color3B(0x77, 0x77, 0x77));
}

TEST_F(LayoutWidgetsTest, NinePatchOfAFileKeepsTheDefaultThirds) {
  auto* patch = only<NinePatch>(build(R"({"class": "NinePatch", "file": "LayoutSheet.png"})"));
  ASSERT_TRUE(patch);
  // A patch made from an image file has no sprite frame, and it keeps the resolved path instead of
  // the name in the text.
  EXPECT_EQ(patch->getSpriteFrame(), nullptr);
  EXPECT_EQ(patch->getImagePath(), Files::instance().fullPath("LayoutSheet.png"));
  // With no size given, the patch takes that of its picture, 16 by 8. Each third is then 5.33 wide
  // and 2.67 high, which gives the middle both its origin and its size.
  EXPECT_EQ(patch->getPreferredSize(), Size(16, 8));
  EXPECT_EQ(patch->getCapInsets(), Rect(16.f / 3, 8.f / 3, 16.f / 3, 8.f / 3));
}

TEST_F(LayoutWidgetsTest, MissingPicturesLeaveEmptyStandInsWithAWarning) {
  LogCapture capture;
  Node* root = build(R"({"class": "NinePatch", "frame": "no_frame"},
    {"class": "NinePatch", "file": "no_file.png"},
    {"class": "TextField", "background": "no_back", "size": [100, 30]},
    {"class": "ParticleEmitter", "file": "no_effect.plist", "autoRemove": true})");
  ASSERT_TRUE(root);
  // A missing picture must neither fail the build nor drop its node, or the siblings after it
  // would move up and the indexes below would be wrong.
  ASSERT_EQ(root->getChildrenCount(), 4u);
  for (int i = 0; i < 2; ++i) {
    auto* patch = dynamic_cast<NinePatch*>(root->getChildren()[size_t(i)]);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->getTexture(), nullptr);
  }
  auto* field = dynamic_cast<TextField*>(root->getChildren()[2]);
  // The background exists although its picture does not, because the text asked for one.
  ASSERT_TRUE(field && field->getBackground());
  EXPECT_EQ(field->getBackground()->getTexture(), nullptr);
  auto* emitter = dynamic_cast<ParticleEmitter*>(root->getChildren()[3]);
  ASSERT_TRUE(emitter);
  // Without its file the emitter counts as finished from the start, yet it still takes autoRemove
  // from the text.
  EXPECT_TRUE(emitter->isFinished());
  EXPECT_TRUE(emitter->isAutoRemoveOnFinish());
  std::string warnings;
  // Joined into one text, so the test depends on neither the order nor the number of the warnings.
  for (const std::string& text : capture.textsAt(LogPriority::Warn)) warnings += text + "\n";
  for (const char* name : {"no_frame", "no_file.png", "no_back", "no_effect.plist"}) {
    EXPECT_NE(warnings.find(name), std::string::npos) << name << "\n" << warnings;
  }
  // The warning gives the file, the path and the class of the node; index 3 is the fourth child,
  // the emitter.
  EXPECT_NE(warnings.find("Widgets.ccbi: root.children[3] (ParticleEmitter)"), std::string::npos) << warnings;
}

TEST_F(LayoutWidgetsTest, ScrollPaneTakesItsViewContentAndChildren) {
  auto* pane = only<ScrollPane>(build(R"({"class": "ScrollPane", "viewSize": [100, 50], "size": [400, 50],
    "direction": "horizontal", "clipping": false, "touchEnabled": false, "contentOffset": [-30, 0],
    "position": [10, 20], "children": [
      {"class": "Sprite", "frame": "layout_red", "tag": 1, "position": ["50%", "50%"]},
      {"class": "Sprite", "frame": "layout_blue", "tag": 2, "z": -1}
    ]})"));
  ASSERT_TRUE(pane);
  // viewSize is the visible window and size the content that moves behind it, here four times as
  // wide.
  EXPECT_EQ(pane->getViewSize(), Size(100, 50));
  EXPECT_EQ(pane->getContentSize(), Size(400, 50));
  EXPECT_EQ(pane->getDirection(), ScrollDirection::Horizontal);
  EXPECT_FALSE(pane->isClippingToBounds());
  EXPECT_FALSE(pane->isTouchEnabled());
  // A negative x shows content further to the right. The limit would be 100 - 400 = -300, so -30
  // is kept as it is.
  EXPECT_EQ(pane->getContentOffset(), Vec2(-30, 0));
  EXPECT_EQ(pane->getPosition(), Vec2(10, 20));
  // Children in the text go into the pane's inner container, which is what scrolls, so they have
  // to be looked up there.
  Node* container = pane->getContainer();
  ASSERT_EQ(container->getChildrenCount(), 2u);
  // The blue sprite comes second in the text, but its z of -1 puts it before the red one, which
  // has the default.
  EXPECT_EQ(container->getChildren()[0]->getTag(), 2);  // z first
  Node* red = container->getChildByTag(1);
  ASSERT_TRUE(red);
  // Half of the 100 by 50 view is (50, 25); half of the 400 wide content would have given an x of
  // 200.
  EXPECT_EQ(red->getPosition(), Vec2(50, 25));  // percentages of the view
}

TEST_F(LayoutWidgetsTest, ScrollPaneDefaults) {
  auto* pane = only<ScrollPane>(build(R"({"class": "ScrollPane", "viewSize": [80, 80]})"));
  ASSERT_TRUE(pane);
  EXPECT_EQ(pane->getDirection(), ScrollDirection::Both);
  EXPECT_TRUE(pane->isClippingToBounds());
  EXPECT_TRUE(pane->isTouchEnabled());
  EXPECT_EQ(pane->getContentOffset(), Vec2(0, 0));
  // viewSize is required but size is not, and a missing one leaves the content at zero without
  // falling back to the view.
  EXPECT_EQ(pane->getContentSize(), Size(0, 0));
}

TEST_F(LayoutWidgetsTest, TextFieldTakesItsProperties) {
  auto* field = only<TextField>(build(R"({"class": "TextField", "background": "layout_blue",
    "size": [120, 30], "position": [60, 15], "text": "名無しさん", "placeholder": "Name:", "font": "HiraKaku-W3",
    "fontSize": 18, "fontColor": "#000000", "placeholderColor": "#888888", "maxLength": 4,
    "returnKey": "done", "inputMode": "singleLine", "inputFlag": "sensitive", "enabled": false})"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->getContentSize(), Size(120, 30));
  EXPECT_EQ(field->getPosition(), Vec2(60, 15));
  // The limit counts characters and not bytes: these take three bytes apiece in UTF-8, so a cut
  // after four bytes would split the second one. It also applies to text from the file, although
  // "text" comes before "maxLength" there.
  EXPECT_EQ(field->getText(), "名無しさ");  // cut to four characters
  EXPECT_EQ(field->getPlaceholder(), "Name:");
  EXPECT_EQ(field->getFontName(), "HiraKaku-W3");
  EXPECT_FLOAT_EQ(field->getFontSize(), 18);
  EXPECT_EQ(field->getFontColor(), Color3B::BLACK);
  EXPECT_EQ(field->getPlaceholderColor(), Color3B(0x88, 0x88, 0x88));
  EXPECT_EQ(field->getMaxLength(), 4);
  EXPECT_EQ(field->getReturnType(), ReturnKey::Done);
  EXPECT_EQ(field->getInputMode(), InputMode::SingleLine);
  EXPECT_EQ(field->getInputFlag(), InputFlag::Sensitive);
  EXPECT_FALSE(field->isEnabled());
  ASSERT_TRUE(field->getBackground());
  EXPECT_EQ(field->getBackground()->getSpriteFrameName(), "layout_blue");
  // The nine-patch behind the field is stretched to the size of the field.
  EXPECT_EQ(field->getBackground()->getPreferredSize(), Size(120, 30));
}

TEST_F(LayoutWidgetsTest, TextFieldChoicesAreTable) {
  struct Case {
    const char* mode;
    InputMode expected;
  };
  // The words in the file are not always the enumerator names: "email" gives EmailAddress and
  // "phone" gives PhoneNumber, so the pairs are spelled out.
  for (Case c : {Case{"any", InputMode::Any}, Case{"email", InputMode::EmailAddress},
                 Case{"numeric", InputMode::Numeric}, Case{"phone", InputMode::PhoneNumber},
                 Case{"url", InputMode::Url}, Case{"decimal", InputMode::Decimal},
                 Case{"singleLine", InputMode::SingleLine}}) {
    SCOPED_TRACE(c.mode);
    auto* field =
        only<TextField>(build(std::string(R"({"class": "TextField", "inputMode": ")") + c.mode + "\"}"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getInputMode(), c.expected);
  }
  // A field with no properties shows the fallbacks. Its background is null, unlike the empty
  // nine-patch that a named but missing picture leaves.
  auto* plain = only<TextField>(build(R"({"class": "TextField"})"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->getInputMode(), InputMode::Any);
  EXPECT_EQ(plain->getReturnType(), ReturnKey::Default);
  EXPECT_EQ(plain->getInputFlag(), InputFlag::None);
  EXPECT_EQ(plain->getMaxLength(), -1);
  EXPECT_EQ(plain->getBackground(), nullptr);
}

TEST_F(LayoutWidgetsTest, ParticleEmitterOfAFile) {
  auto* emitter =
      only<ParticleEmitter>(build(R"({"class": "ParticleEmitter", "file": ")" + particlePath +
                                  R"(", "autoRemove": true, "position": [5, 6], "scale": 2, "z": 111})"));
  ASSERT_TRUE(emitter);
  EXPECT_EQ(emitter->getFile(), particlePath);
  EXPECT_TRUE(emitter->isAutoRemoveOnFinish());
  // The build starts the emitter by itself. No frame is stepped in this test, so the duration of
  // 0.2 seconds has not begun to run down.
  EXPECT_TRUE(emitter->isActive());
  // The 10 is maxParticles from the file written in SetUp.
  EXPECT_EQ(emitter->getTotalParticles(), 10);
  EXPECT_EQ(emitter->getPosition(), Vec2(5, 6));
  EXPECT_FLOAT_EQ(emitter->getScale(), 2);
  EXPECT_EQ(emitter->getLocalZOrder(), 111);
}

TEST_F(LayoutWidgetsTest, MistakesAreNamed) {
  struct Case {
    const char* node;
    const char* named;
  };
  // The rows cover two sources given at once, keys the class does not know, values of the wrong
  // type, words outside a fixed choice and required properties left out.
  const std::vector<Case> cases = {
      {R"({"class": "NinePatch", "frame": "a", "file": "b.png"})", "frame"},
      {R"({"class": "NinePatch", "insets": [1, 2]})", "insets"},
      {R"({"class": "NinePatch", "capLeft": "wide"})", "capLeft"},
      {R"({"class": "ScrollPane"})", "viewSize"},
      {R"({"class": "ScrollPane", "viewSize": [10, 10], "direction": "diagonal"})", "direction"},
      {R"({"class": "ScrollPane", "viewSize": [10, 10], "bounce": true})", "bounce"},
      {R"({"class": "TextField", "maxLength": 2.5})", "maxLength"},
      {R"({"class": "TextField", "inputMode": "letters"})", "inputMode"},
      {R"({"class": "TextField", "returnKey": "enter"})", "returnKey"},
      {R"({"class": "ParticleEmitter"})", "file"},
      {R"({"class": "ParticleEmitter", "file": "a.plist", "loop": true})", "loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    std::string error = parseError(c.node);
    // The snippet is the root's first child, so the path is the same for every row; the property
    // name is what tells the rows apart.
    EXPECT_NE(error.find("Widgets.ccbi: root.children[0]"), std::string::npos) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// Takes every widget member by name, checking its kind.
class WidgetOwner : public Object, public MemberBinder {
 public:
  bool init() { return true; }
  // The result of bindTyped is passed on, so a node of the wrong kind is answered with false and
  // the field stays null. The last argument is a line number that bindTyped puts in its error
  // message; as it differs per member, the log shows which one failed.
  bool bindMember(Object*, const std::string& name, Node* node) override {
    if (name == "back") return bindTyped(node, back, "Classes/WidgetOwner", "bindMember", 10);
    if (name == "strip") return bindTyped(node, strip, "Classes/WidgetOwner", "bindMember", 11);
    if (name == "nameBox") return bindTyped(node, nameBox, "Classes/WidgetOwner", "bindMember", 12);
    if (name == "sparks") return bindTyped(node, sparks, "Classes/WidgetOwner", "bindMember", 13);
    return false;
  }
  // These pointers own nothing, so they must not be used once the tree is gone.
  NinePatch* back = nullptr;
  ScrollPane* strip = nullptr;
  TextField* nameBox = nullptr;
  ParticleEmitter* sparks = nullptr;
};

TEST_F(LayoutWidgetsTest, WidgetMembersBindByKind) {
  Ref<WidgetOwner> owner = createAutoreleased<WidgetOwner>();
  LogCapture capture;
  Node* root = build(R"({"class": "NinePatch", "frame": "layout_red", "member": "back"},
    {"class": "ScrollPane", "viewSize": [50, 50], "member": "strip"},
    {"class": "TextField", "member": "nameBox"},
    {"class": "NinePatch", "member": "sparks"})",
                     owner);
  ASSERT_TRUE(root);
  EXPECT_EQ(owner->back, root->getChildren()[0]);
  EXPECT_EQ(owner->strip, root->getChildren()[1]);
  EXPECT_EQ(owner->nameBox, root->getChildren()[2]);
  EXPECT_EQ(owner->sparks, nullptr);  // a nine-patch is not an emitter
  // Comparing the whole list also shows that the three fitting members logged no error. The 13 is
  // the number passed for sparks.
  EXPECT_EQ(capture.textsAt(LogPriority::Error),
            std::vector<std::string>{"Classes/WidgetOwner function:bindMember line:13"});
}

TEST_F(LayoutWidgetsTest, ScrollPaneFromAFileScrollsUnderRealInput) {
  Clock::useManual(1700000000.0);
  // The fixture itself does not touch the runtime or the clock, so this test sets up both here and
  // puts them back at its end.
  Runtime::instance().reset();
  setWindowSize(Size(320, 480));
  Node* root = build(R"({"class": "ScrollPane", "viewSize": [100, 50], "size": [300, 50],
    "direction": "horizontal", "position": [0, 0]})");
  ASSERT_TRUE(root);
  auto* pane = only<ScrollPane>(root);
  Scene* scene = Scene::create();
  // The tree is given a parent, and the scene is handed to the runtime, before any frame is
  // stepped that could empty the pool.
  scene->addChild(root);
  Runtime::instance().runWithScene(scene);
  Runtime::instance().step(0.025f);
  // The finger goes from x 90 to 40 at a steady y of 25, inside the 100 by 50 view, so the content
  // moves by -50. The furthest offset is 100 - 300 = -200, which leaves the drag unclamped.
  InputRouter::instance().touchesBegan({{1, Vec2(90, 25)}});
  InputRouter::instance().touchesMoved({{1, Vec2(40, 25)}});
  InputRouter::instance().touchesEnded({{1, Vec2(40, 25)}});
  Runtime::instance().step(0.025f);
  EXPECT_EQ(pane->getContentOffset(), Vec2(-50, 0));
  // Done before TearDown, which counts live objects: a scene still running would hold the tree
  // through the drain and fail the count.
  Runtime::instance().reset();
  Clock::useReal();
}

}  // namespace
}  // namespace engine

// The text field typed into headless: code-point limits with Japanese and emoji, input modes,
// invalid UTF-8, the delegate's notifications, the look, and the tap that starts editing.
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

using uitest::LogCapture;
using uitest::UiTest;
using Journal = std::vector<std::string>;

// Types into a text field and checks the text, the label and the order of the delegate's
// notifications. Recorder puts each call into one journal, with the text as it stood at that
// moment for end and return. The fixture adds a field with that recorder to the scene of its base;
// tests then call the editing methods directly or tap through the shared touch helpers. Typed text
// has to be valid UTF-8 and is filtered by the input mode and held to a limit counted in code
// points, not bytes.
class Recorder : public TextFieldDelegate {
 public:
  void editBoxEditingDidBegin(TextField*) override { journal.push_back("begin"); }
  void editBoxTextChanged(TextField*, const std::string& text) override {
    journal.push_back("changed " + text);
  }
  void editBoxEditingDidEnd(TextField* field) override { journal.push_back("end " + field->getText()); }
  void editBoxReturn(TextField* field) override { journal.push_back("return " + field->getText()); }
  Journal journal;
};

// A 120 × 30 field centred on (160, 240): it covers world x 100…220, y 225…255.
class TextFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    field = TextField::create(Size(120, 30), nullptr);
    field->setPosition(160, 240);
    // The recorder belongs to the fixture, so it outlives the field that points to it.
    field->setDelegate(&recorder);
    scene->addChild(field);
  }
  void TearDown() override {
    field = nullptr;
    UiTest::TearDown();
  }
  Recorder recorder;
  TextField* field = nullptr;
};

// Each entry of typed is one call to insertText, and a maxLength of 0 means no limit.
struct LengthCase {
  const char* what;
  int maxLength;
  std::vector<std::string> typed;
  std::string expected;
};

// A family emoji is five code points, three people with two joiners between them, so a limit of 3
// keeps man, joiner and woman. The limit may split what looks like one character, but not the
// bytes of a code point.
TEST_F(TextFieldTest, MaximumLengthCountsCodePoints) {
  const std::vector<LengthCase> cases = {
      {"ascii", 6, {"12345678"}, "123456"},
      {"japanese", 3, {"日本語テキスト"}, "日本語"},
      {"japanese typed one by one", 3, {"名", "無", "し", "さ"}, "名無し"},
      {"emoji beyond the basic plane", 2, {"😀😃😄"}, "😀😃"},
      {"mixed", 4, {"ab", "😀日😄"}, "ab😀日"},
      {"a joined emoji is several code points", 3, {"👨‍👩‍👧"}, "👨\u200D👩"},
      {"no limit", 0, {"日本語テキスト😀"}, "日本語テキスト😀"},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.what);
    field->setText("");
    field->setMaxLength(c.maxLength);
    for (const std::string& text : c.typed) field->insertText(text);
    EXPECT_EQ(field->getText(), c.expected);
    // Cutting by bytes could stop in the middle of a sequence and fail here.
    EXPECT_TRUE(utf8::isValid(field->getText()));
  }
}

TEST_F(TextFieldTest, FullFieldRefusesMoreAndDeletingFreesOneCharacter) {
  field->setMaxLength(2);
  EXPECT_TRUE(field->insertText("日本"));
  // False means that nothing was entered.
  EXPECT_FALSE(field->insertText("語"));
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_EQ(field->getText(), "日");  // the whole three-byte character went
  EXPECT_TRUE(field->insertText("😀"));
  EXPECT_EQ(field->getText(), "日😀");
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_TRUE(field->deleteBackward());
  EXPECT_FALSE(field->deleteBackward());
  EXPECT_EQ(field->getText(), "");
}

struct ModeCase {
  InputMode mode;
  std::string typed;
  std::string expected;
};

// Unsuitable characters are dropped one by one and the rest is kept: "12a3-４ 5" loses the letter,
// the hyphen, the full-width digit and the space, leaving "1235".
TEST_F(TextFieldTest, InputModesFilterWhatIsTyped) {
  const std::vector<ModeCase> cases = {
      {InputMode::Numeric, "12a3-\xEF\xBC\x94 5", "1235"},  // a full-width 4 is not a digit here
      {InputMode::Decimal, "3.14x", "3.14"},
      {InputMode::PhoneNumber, "+81 (3) #1*", "+813#1*"},
      {InputMode::SingleLine, "two\nlines\r", "twolines"},
      {InputMode::EmailAddress, "a@b.c\n", "a@b.c"},
      {InputMode::Any, "two\nlines", "two\nlines"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.typed);
    field->setText("");
    field->setInputMode(c.mode);
    field->insertText(c.typed);
    EXPECT_EQ(field->getText(), c.expected);
  }
}

TEST_F(TextFieldTest, NumericSixDigitCodeStopsAtSix) {
  field->setInputMode(InputMode::Numeric);
  field->setMaxLength(6);
  field->insertText("12ab34");
  // The first call left "1234", so only "56" still fits.
  field->insertText("5678");
  EXPECT_EQ(field->getText(), "123456");
  EXPECT_FALSE(field->insertText("x"));
}

TEST_F(TextFieldTest, InvalidUtf8IsDroppedWithALogLine) {
  const std::vector<std::string> invalid = {
      "\xFF",              // never a UTF-8 byte
      "ab\x80",            // a stray continuation byte
      "\xE6\x97",          // a truncated three-byte sequence
      "\xC0\xAF",          // an overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
  };
  field->insertText("ok");
  // Typing "ok" has already reported a begin and a change, which must not count below.
  recorder.journal.clear();
  for (const std::string& bytes : invalid) {
    // A new capture for each input, so every one of them has to log a line of its own.
    LogCapture log;
    // The input is refused as a whole: the valid "ab" before the stray byte is not entered either.
    EXPECT_FALSE(field->insertText(bytes));
    EXPECT_EQ(field->getText(), "ok");
    EXPECT_TRUE(log.has("UTF-8"));
  }
  EXPECT_TRUE(recorder.journal.empty());
  LogCapture log;
  // Setting text from code follows the same rule, and the old text stays instead of being cleared.
  field->setText("\xE6\x97");
  EXPECT_EQ(field->getText(), "ok");
  EXPECT_TRUE(log.has("UTF-8"));
}

TEST_F(TextFieldTest, DelegateHearsBeginChangesEndAndReturn) {
  field->beginEditing();
  field->insertText("ab");
  // Two code points in one call make one notification; deleting then removes just the newline.
  field->insertText("x\n");  // single characters are kept per code point
  field->deleteBackward();
  // Editing ends before the return is reported, so a delegate handling the return finds the field
  // no longer being edited.
  field->pressReturn();
  EXPECT_EQ(recorder.journal,
            (Journal{"begin", "changed ab", "changed abx\n", "changed abx", "end abx", "return abx"}));
  EXPECT_FALSE(field->isEditing());
}

// The begin is reported before the first change, so a delegate sees the same order as after a call
// to beginEditing.
TEST_F(TextFieldTest, TypingIntoAFieldNotBeingEditedStartsEditing) {
  field->insertText("1");
  EXPECT_TRUE(field->isEditing());
  field->pressReturn();
  field->pressReturn();  // a second return starts and ends a new edit
  EXPECT_EQ(recorder.journal,
            (Journal{"begin", "changed 1", "end 1", "return 1", "begin", "end 1", "return 1"}));
}

TEST_F(TextFieldTest, SetTextCutsToTheLimitAndTellsNobody) {
  field->setMaxLength(16);
  field->setText("名無し");
  EXPECT_EQ(field->getText(), "名無し");
  // Lowering the limit cuts the text already there at once, without a notification.
  field->setMaxLength(2);
  EXPECT_EQ(field->getText(), "名無");
  field->setText("😀😃😄");
  EXPECT_EQ(field->getText(), "😀😃");
  EXPECT_TRUE(recorder.journal.empty());
}

TEST_F(TextFieldTest, LabelShowsThePlaceholderUntilThereIsText) {
  field->setPlaceholder("ID:");
  field->setPlaceholderColor(Color3B::fromRGB(0x999999));
  field->setFont("ArialMT", 18);
  field->setFontColor(Color3B::BLACK);
  TextLabel* label = field->getLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getText(), "ID:");
  EXPECT_EQ(label->getColor(), Color3B::fromRGB(0x999999));
  EXPECT_EQ(label->getFontName(), "ArialMT");
  EXPECT_FLOAT_EQ(label->getFontSize(), 18);
  field->insertText("42");
  EXPECT_EQ(label->getText(), "42");
  EXPECT_EQ(label->getColor(), Color3B::BLACK);
  field->setInputFlag(InputFlag::Password);
  // One bullet for each code point; only the label is masked, and getText still returns what was
  // typed.
  EXPECT_EQ(label->getText(), "\u25CF\u25CF");
  EXPECT_EQ(field->getText(), "42");
  field->setText("");
  // The placeholder comes back unmasked, although the field is still in password mode.
  EXPECT_EQ(label->getText(), "ID:");
}

TEST_F(TextFieldTest, KeepsItsSettings) {
  field->setReturnType(ReturnKey::Done);
  field->setInputMode(InputMode::SingleLine);
  field->setMaxLength(16);
  EXPECT_EQ(field->getReturnType(), ReturnKey::Done);
  EXPECT_EQ(field->getInputMode(), InputMode::SingleLine);
  EXPECT_EQ(field->getMaxLength(), 16);
  EXPECT_EQ(field->getContentSize(), Size(120, 30));
  EXPECT_EQ(field->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(TextFieldTest, BackgroundIsStretchedToTheField) {
  // Writes the sheet into the temporary folder, so it has to come before addSheet looks for it.
  uitest::writeSheet(temp);
  ASSERT_TRUE(FrameAtlas::instance().addSheet("ui.plist"));
  Ref<NinePatch> back = NinePatch::create("ui_box");
  ASSERT_TRUE(back);
  Ref<TextField> boxed = TextField::create(Size(200, 40), back);
  EXPECT_EQ(boxed->getBackground(), back.get());
  EXPECT_EQ(back->getParent(), boxed.get());
  EXPECT_EQ(back->getPreferredSize(), Size(200, 40));
  EXPECT_EQ(back->getPosition(), Vec2(100, 20));
  // The background follows later size changes too, not only the size given at creation.
  boxed->setContentSize(Size(100, 20));
  EXPECT_EQ(back->getPreferredSize(), Size(100, 20));
  boxed->setBackground(nullptr);
  EXPECT_EQ(back->getParent(), nullptr);
}

TEST_F(TextFieldTest, TapInsideStartsEditingAndIsSwallowed) {
  listenBehind();
  // Close to the upper right corner at (220, 255), so the whole box takes taps and not just its
  // centre.
  tap(Vec2(210, 250));
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(recorder.journal, Journal{"begin"});
  EXPECT_EQ(behind.began, 0);
  // Ten points beyond the right edge, so the layer behind gets this one.
  tap(Vec2(230, 250));  // outside
  EXPECT_EQ(behind.began, 1);
}

TEST_F(TextFieldTest, DisabledFieldTakesNoTouchAndNoInput) {
  field->setEnabled(false);
  listenBehind();
  tap(Vec2(160, 240));
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(behind.began, 1);
  // On an enabled field this would start editing, so the disabled check must come before any begin
  // is reported.
  EXPECT_FALSE(field->insertText("1"));
  EXPECT_EQ(field->getText(), "");
  EXPECT_TRUE(recorder.journal.empty());
}

TEST_F(TextFieldTest, LeavingTheSceneEndsEditing) {
  field->beginEditing();
  // Keeps the field readable after the scene has dropped it.
  Ref<TextField> keep = field;
  field->removeFromParent();
  EXPECT_FALSE(field->isEditing());
  // The end is reported with an empty text, hence the space after the word.
  EXPECT_EQ(recorder.journal, (Journal{"begin", "end "}));
}

TEST_F(TextFieldTest, DelegateMayRemoveTheFieldOnReturn) {
  class Closer : public TextFieldDelegate {
   public:
    void editBoxReturn(TextField* f) override { f->removeFromParent(); }
  } closer;
  field->setDelegate(&closer);
  field->insertText("1");
  // The field may be gone by the end of the test, so the fixture must not keep a pointer to it.
  field = nullptr;
  step();  // only the scene holds the field now
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  // The removal happens inside this call and takes the last outside hold on the field, which has
  // to stay alive until pressReturn is done.
  static_cast<TextField*>(scene->getChildren()[0])->pressReturn();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine

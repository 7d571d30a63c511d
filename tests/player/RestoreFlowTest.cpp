// The restore flow of a first start on the packaged layouts, against the local service in-process
// with scripted replies: the start dialog's answers, the sign-in, the download, the transfer code,
// the confirmation with the stored id's nickname, the app parameters, the apply and the completion;
// every failure shows its popup, signs out and offers the start dialog again.
#include <gtest/gtest.h>
#include <picojson.h>

#include <optional>
#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/foundation/PopupRestoreId.h"
#include "Classes/player/GameUser.h"
#include "engine/scene/TextLabel.h"
#include "fixtures/ScriptedService.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"

namespace {

// The failure text depends on how far the flow got: this one for a refused sign-in, the next for a
// failed download, the last for everything after it. expectFailure passes them through
// LocalizedString, so they have to match the app's texts to the character.
constexpr const char* kSignInFailure =
    "Googleアカウントの認証に失敗しました。\nログイン情報を確認し、\nはじめからやり直してください。";
// The adjoining literals form one text, in which the line between the two paragraphs holds a
// single space.
constexpr const char* kDownloadFailure =
    "プレイデータを正しく引き継ぐことが\nできませんでした。\n "
    "\n通信が不安定な場合は電波の良い環境で\nもう一度やり直してください。";
constexpr const char* kLaterFailure =
    "プレイデータを正しく引き継ぐことが\nできませんでした。\nもう一度はじめからやり直してください。";

// Plays the restore flow one step at a time. startFlow opens the start dialog, press answers a
// popup, downloadWith goes on to the end of the download, and typeCode enters the transfer code.
// The tests stand in for the Java side by handing in the answers to the sign-in and the download
// themselves, while the service's replies are scripted in SetUp. The flow's callback fills
// answers: false means starting afresh, true means offering the start dialog again.
class RestoreFlowTest : public foundation_test::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    fixtures::ScriptedReply profile;
    profile.body = R"({"user":{"User":{"nickname":"Hanako","country_name":"JPN"}}})";
    // Only this id has a profile reply, which is what makes a backup of user 777 fail later.
    service.replies().set("/ranking/en/12345/profile_edit/", profile);
    fixtures::ScriptedReply params;
    params.body = "{}";
    service.replies().set(Constant::WAPI::WAPI_LOAD_APP_PARAMS, params);
    ASSERT_TRUE(service.start());
    // Created before the restart, because building the player object already calls the Java side.
    side = std::make_unique<bridge_test::JavaSide>();
    GameUser::restart();
  }
  void TearDown() override {
    side.reset();
    // The slot is static and may still hold a lambda that captures this fixture, so it is emptied
    // before the fixture is destroyed.
    GameUser::sRestoreFlowCallback = nullptr;
    GameUser::restart();
    Constant::resetSettings();
    PopupTest::TearDown();
  }
  /// A backup of user 12345 with one preference the device lacks.
  static std::string backup(const std::string& id = "12345") {
    // The digest is made for whichever id is passed in, so backup("777") is consistent in itself.
    // picojson holds numbers as doubles; the 7.0 comes back from the restore as the integer 7.
    picojson::object document{
        {"userId", picojson::value(id)},
        {"digit", picojson::value(MyHelpers::createMD5(id + Constant::USER_ID_DIGEST_SALT))},
        {"game.playCount.5", picojson::value(7.0)},
    };
    return picojson::value(document).serialize();
  }
  void startFlow() {
    GameUser::getInstance()->startRestoreFlow([this](bool again) { answers.push_back(again); });
    advance(0.3f);
  }
  // Gives null when the popup in front is not a PopupMenuCCB, so callers check it before use.
  static PopupMenuCCB* front() { return dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup()); }
  // Calls the popup's button handler directly. The tag chooses the answer: in the start dialog 1
  // starts afresh and 2 restores; in the confirmation 1 accepts and 0 declines.
  static void press(int tag) {
    PopupMenuCCB* popup = front();
    ASSERT_NE(popup, nullptr);
    popup->onClickButton(MyHelpers::findByTag(popup, tag), engine::ButtonEvent::TouchUpInside);
    advance(0.3f);
  }
  static std::string labelText(engine::Node* popup, int tag) {
    std::string text;
    // Several nodes may share a tag. Those that are not labels are skipped, and the texts of the
    // rest are joined with line breaks.
    for (engine::Node* node : MyHelpers::findByTagAll(popup, tag)) {
      if (auto* label = dynamic_cast<engine::TextLabel*>(node))
        text += (text.empty() ? "" : "\n") + label->getText();
    }
    return text;
  }
  /// From the start dialog's restore answer to the code input, with the document downloaded.
  void downloadWith(bool ok, const std::string& document) {
    startFlow();
    press(2);
    GameUser::getInstance()->onSignInGoogle(true, "");
    advance(0.1f);
    // Expects exactly one download request, so a test that runs the flow repeatedly has to clear
    // the recorded calls in between.
    ASSERT_EQ(side->callsTo(JavaMethods::restoreGoogle).size(), 1u);
    MyOSService::answerRestore(ok, document);
    advance(0.3f);
  }
  void typeCode(const std::string& code) {
    auto* input = dynamic_cast<PopupRestoreId*>(MyHelpers::frontPopup());
    ASSERT_NE(input, nullptr) << "the code input is shown";
    input->editBox->setText(code);
    input->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
    advance(0.3f);
    // A correct code leads to a profile request. The service has to finish its reply first, and
    // the second wait lets the flow act on it.
    service.settle();
    advance(0.3f);
  }
  // Checks a failure in two phases. While the popup is open, the overlay is gone and the sign-out
  // is done but the callback has not been called; pressing 1 then calls it with true.
  void expectFailure(const char* text) {
    PopupMenuCCB* popup = front();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(popup, 10), LocalizedString(text));
    EXPECT_EQ(LoadingScene::findInstance(scene), nullptr) << "the overlay is stopped";
    EXPECT_EQ(side->callsTo(JavaMethods::signOutGoogle).size(), 1u) << "signed out at once";
    EXPECT_TRUE(answers.empty()) << "not before the popup is answered";
    press(1);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the start dialog is offered again";
  }

  fixtures::ScriptedService service;
  std::unique_ptr<bridge_test::JavaSide> side;
  std::vector<bool> answers;
};

// Leaving without a restore still uses up the callback: it gets false once and its slot is
// emptied.
TEST_F(RestoreFlowTest, StartingAfreshAnswersAtOnceWithoutSigningIn) {
  startFlow();
  press(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(side->callsTo(JavaMethods::signInGoogle).empty());
  EXPECT_FALSE(static_cast<bool>(GameUser::sRestoreFlowCallback));
}

TEST_F(RestoreFlowTest, ACorrectCodeAndAConfirmationRestoreTheBackupAndEndTheFlowWithoutItsCallback) {
  downloadWith(true, backup());
  // The transfer code is computed from the user id alone, so the test can derive it from 12345
  // without asking the service.
  typeCode(MyHelpers::createNumberFromNumber(12345));
  PopupMenuCCB* confirm = front();
  ASSERT_NE(confirm, nullptr);
  const std::string text = labelText(confirm, 10);
  EXPECT_NE(text.find(MyHelpers::createNumberFromNumber(12345)), std::string::npos) << text;
  EXPECT_NE(text.find("Hanako"), std::string::npos) << "the nickname of the stored id";
  press(1);
  // After the confirmation the app parameters are fetched from the service, so the result can only
  // be checked once that reply has been handled.
  service.settle();
  advance(0.3f);
  EXPECT_EQ(store.getString("userId"), "12345");
  EXPECT_EQ(store.getInt("game.playCount.5", 0), 7);
  EXPECT_EQ(GameUser::getInstance()->userId, "12345");
  EXPECT_FALSE(static_cast<bool>(GameUser::sRestoreFlowCallback)) << "the slot is emptied";
  EXPECT_TRUE(answers.empty()) << "the top screen's first-run flow does not resume";
  EXPECT_EQ(LoadingScene::findInstance(scene), nullptr);
  // Success keeps the account signed in; the sign-out belongs to the failures.
  EXPECT_TRUE(side->callsTo(JavaMethods::signOutGoogle).empty());
  ASSERT_NE(front(), nullptr) << "the completion popup";
}

TEST_F(RestoreFlowTest, EachFailureShowsItsTextSignsOutAndOffersTheStartDialogAgain) {
  {
    SCOPED_TRACE("sign-in refused");
    startFlow();
    press(2);
    GameUser::getInstance()->onSignInGoogle(false, "");
    advance(0.3f);
    expectFailure(kSignInFailure);
  }
  // A case without a code fails before the code input appears. "[1]" is valid JSON but no object,
  // so it counts as a failed download. "{}" gets as far as the code input and fails there for want
  // of a user id.
  const struct {
    const char* what;
    bool downloaded;
    std::string document;
    std::optional<std::string> code;
    const char* text;
  } cases[] = {
      {"download failed", false, "", std::nullopt, kDownloadFailure},
      {"not an object", true, "[1]", std::nullopt, kDownloadFailure},
      {"a code of another user", true, backup(), std::string("999999"), kLaterFailure},
      {"a code one digit short", true, backup(), MyHelpers::createNumberFromNumber(12345).substr(1),
       kLaterFailure},
      {"no user id in the document", true, "{}", std::string("000000"), kLaterFailure},
      {"no profile for the id", true, backup("777"), MyHelpers::createNumberFromNumber(777), kLaterFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, and expectFailure counts exactly one sign-out and one answer,
    // so both records start empty.
    side->java.clearCalls();
    answers.clear();
    downloadWith(c.downloaded, c.document);
    if (c.code) typeCode(*c.code);
    expectFailure(c.text);
    EXPECT_EQ(store.getString("userId", "(none)"), "(none)") << "nothing restored";
  }
}

TEST_F(RestoreFlowTest, ADeclinedConfirmationFailsAndAFailurePopupAnsweredLateDoesNothing) {
  downloadWith(true, backup());
  typeCode(MyHelpers::createNumberFromNumber(12345));
  press(0);
  expectFailure(kLaterFailure);
  EXPECT_EQ(store.getString("userId", "(none)"), "(none)");

  // A failure whose popup is answered after the slot was emptied calls nobody.
  answers.clear();
  // The popup answered in expectFailure has already used up the callback, so this failure finds
  // the slot empty; its popup still appears and can be closed.
  GameUser::getInstance()->restoreFailed("late", nullptr);
  advance(0.3f);
  press(1);
  EXPECT_TRUE(answers.empty());
}

}  // namespace

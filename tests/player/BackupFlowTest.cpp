// The sign-in and backup flow on the packaged layouts: the confirmation and its answers, the sign-in
// answer, the cover picture, the export and upload, and the completion and failure popups.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/player/GameUser.h"
#include "engine/scene/TextLabel.h"
#include "foundation/JavaSideTestSupport.h"
#include "foundation/PopupTestSupport.h"

namespace {

// Plays the backup flow step by step, with the test standing in for each answer of the Java side.
// The confirmation leads to sign-in, whose answer comes through onSignInGoogle. The exported text
// follows through answerString and the upload result through answerBackup. Each stage starts only
// after the one before has answered, so the tests keep that order and step frames in between to
// let popups and the cover picture finish. Calls recorded by the Java side show how far a flow
// got, and the front popup shows how it ended.
constexpr const char* kSignInFailure =
    "Googleアカウントの認証に失敗しました。\nログイン情報を確認し、\nはじめからやり直してください。";
// One text serves both a bad export and a refused upload, so the popup alone does not tell them
// apart; the count of backupGoogle calls does.
constexpr const char* kUploadFailure =
    "プレイデータは\n正しくバックアップできませんでした。\n "
    "\n通信が不安定な場合は、電話の良い環境で\nもう一度やり直してください。";

class BackupFlowTest : public foundation_test::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    namespace fs = std::filesystem;
    // The cover comes from the common sheet.
    const fs::path resources = fs::path(SOLITAIRE_ASSETS_DIR) / "Published" / "resources";
    fs::create_directories(folder.file("Published/resources"));
    for (const char* name : {"02_Common.plist", "02_Common.png"}) {
      fs::copy_file(resources / name, fs::path(folder.file("Published/resources")) / name);
    }
    engine::Files::instance().setResolutionOrder({"resources"});
    // Settings are loaded before any test calls registerAs, which mixes USER_ID_DIGEST_SALT into
    // the stored digest.
    ASSERT_TRUE(Constant::loadSettings(std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json"));
    side = std::make_unique<bridge_test::JavaSide>();
    GameUser::restart();
  }
  void TearDown() override {
    side.reset();
    GameUser::restart();
    Constant::resetSettings();
    PopupTest::TearDown();
  }
  // Stores the id together with the MD5 of id plus salt, then restarts GameUser so that the new
  // instance starts from both values. Call it before the flow begins, since a restart replaces the
  // user that the flow runs on.
  void registerAs(const std::string& id) {
    store.setString("userId", id);
    store.setString("digit", MyHelpers::createMD5(id + Constant::USER_ID_DIGEST_SALT));
    GameUser::restart();
  }
  // Gives null when no popup is up and also when the front one is of another class, so callers
  // check it before use.
  static PopupMenuCCB* front() { return dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup()); }
  /// The text of the labels with that tag, one line each (a line height splits a label into lines).
  static std::string labelText(engine::Node* popup, int tag) {
    std::string text;
    for (engine::Node* node : MyHelpers::findByTagAll(popup, tag)) {
      // Nodes with the tag that are not text labels are skipped. Two labels "a" and "b" give
      // "a\nb", and no label at all gives an empty string.
      if (auto* label = dynamic_cast<engine::TextLabel*>(node))
        text += (text.empty() ? "" : "\n") + label->getText();
    }
    return text;
  }
  /// The confirmation shown, answered with a button, and the popup gone.
  void confirmWith(int tag) {
    // Tag 1 accepts and tag 0 declines. The ASSERT below leaves only this helper, so a test
    // carries on after a missing popup and its later checks fail too.
    GameUser::getInstance()->startBackupFlow();
    advance(0.25f);
    PopupMenuCCB* popup = front();
    ASSERT_NE(popup, nullptr);
    popup->onClickButton(MyHelpers::findByTag(popup, tag), engine::ButtonEvent::TouchUpInside);
    advance(0.3f);
  }
  size_t calls(const engine::JavaMethod& m) const { return side->callsTo(m).size(); }
  bool overlayShown() const { return LoadingScene::findInstance(scene) != nullptr; }
  // Expects the message under tag 10 and the title under tag 11; the success popup uses tag 11 for
  // the code instead. The sign-out count must be exactly one, so a test that fails several times
  // clears the recorded calls before each round.
  void expectFailurePopup(const char* text) {
    advance(0.3f);
    PopupMenuCCB* popup = front();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(popup, 10), LocalizedString(text));
    auto* title = dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(popup, 11));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), LocalizedString("バックアップに失敗しました"));
    EXPECT_FLOAT_EQ(title->getFontSize(), 18);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(calls(JavaMethods::signOutGoogle), 1u) << "every failure signs out";
  }

  std::unique_ptr<bridge_test::JavaSide> side;
};

TEST_F(BackupFlowTest, DecliningPlaysTheSoundAndClosingChangesNothing) {
  confirmWith(0);
  EXPECT_EQ(effectsPlayed().back(), Constant::SE::OK_L);
  EXPECT_EQ(calls(JavaMethods::signInGoogle), 0u);
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());

  // Starting again after a decline must bring up a fresh confirmation, which shows that declining
  // left no flow half open.
  GameUser::getInstance()->startBackupFlow();
  advance(0.25f);
  front()->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  advance(0.3f);
  EXPECT_EQ(calls(JavaMethods::signInGoogle), 0u);
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
}

TEST_F(BackupFlowTest, ARefusedSignInShowsItsFailureAndSignsOut) {
  confirmWith(1);
  EXPECT_TRUE(overlayShown()) << "from the confirmation on";
  EXPECT_EQ(calls(JavaMethods::signInGoogle), 1u);
  GameUser::getInstance()->onSignInGoogle(false, "");
  expectFailurePopup(kSignInFailure);
  // A refused sign-in must stop the flow before the export is even asked for.
  EXPECT_EQ(calls(JavaMethods::myUserDefault2json), 0u);
}

TEST_F(BackupFlowTest, ASuccessfulBackupUploadsTheDocumentWithItsCoverAndShowsTheCode) {
  registerAs("12345");
  confirmWith(1);
  GameUser::getInstance()->onSignInGoogle(true, "player@example.com");
  // Frames have to run here because the export is requested only after the cover has been written.
  advance(0.2f);
  ASSERT_EQ(calls(JavaMethods::myUserDefault2json), 1u) << "the cover is saved first";
  EXPECT_TRUE(std::filesystem::exists(folder.file("writable/cover.png")));
  MyOSService::answerString(true, "{\"options.soundEnabled\":true}");
  const auto uploads = side->callsTo(JavaMethods::backupGoogle);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(std::filesystem::path(std::get<std::string>(uploads[0].args[0])).filename(), "cover.png");
  // The exported text held only options.soundEnabled, so finding this key shows that the flow adds
  // its own entries before uploading.
  EXPECT_NE(std::get<std::string>(uploads[0].args[1]).find("\"app.AppliId\":\"49\""), std::string::npos);
  EXPECT_TRUE(overlayShown()) << "until the upload answers";
  MyOSService::answerBackup(true);
  advance(0.3f);
  PopupMenuCCB* popup = front();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(labelText(popup, 11), MyHelpers::createNumberFromNumber(12345));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(calls(JavaMethods::signOutGoogle), 0u) << "a successful backup stays signed in";
  EXPECT_EQ(GameUser::getInstance()->signInEmail, "player@example.com");
}

TEST_F(BackupFlowTest, AFailedUploadOrExportShowsTheUploadFailure) {
  // Both exports arrive with a success flag, so it is the text itself that must be turned down:
  // one is not JSON and the other is cut off inside a key.
  for (const char* exported : {"NG", "{\"options."}) {
    SCOPED_TRACE(exported);
    side->java.clearCalls();
    confirmWith(1);
    GameUser::getInstance()->onSignInGoogle(true, "");
    advance(0.2f);
    MyOSService::answerString(true, exported);
    EXPECT_EQ(calls(JavaMethods::backupGoogle), 0u);
    expectFailurePopup(kUploadFailure);
    // Removes the failure popup so that front() finds the next round's confirmation.
    MyHelpers::resetPopupsAndToasts();
  }
  // The third round gets a valid export and fails only at the upload, reaching the same popup by
  // the later path.
  side->java.clearCalls();
  confirmWith(1);
  GameUser::getInstance()->onSignInGoogle(true, "");
  advance(0.2f);
  MyOSService::answerString(true, "{}");
  MyOSService::answerBackup(false);
  expectFailurePopup(kUploadFailure);
}

// Without registerAs no id is stored; the backup still goes through and the code is built from the
// number 0.
TEST_F(BackupFlowTest, AnUnregisteredPlayerSeesTheCodeOfZero) {
  confirmWith(1);
  GameUser::getInstance()->onSignInGoogle(true, "");
  advance(0.2f);
  MyOSService::answerString(true, "{}");
  MyOSService::answerBackup(true);
  advance(0.3f);
  ASSERT_NE(front(), nullptr);
  EXPECT_EQ(labelText(front(), 11), MyHelpers::createNumberFromNumber(0));
}

// No confirmation is open here, so the answers belong to no running flow: they may update the
// address but must not bring up a popup.
TEST_F(BackupFlowTest, ALateSignInAnswerOnlyKeepsTheAddress) {
  GameUser* user = GameUser::getInstance();
  user->signInEmail = "old@example.com";
  user->onSignInGoogle(true, "");
  EXPECT_EQ(user->signInEmail, "old@example.com") << "an empty address keeps the previous one";
  user->onSignInGoogle(true, "new@example.com");
  EXPECT_EQ(user->signInEmail, "new@example.com");
  EXPECT_FALSE(MyHelpers::isPopuplayerDisplayed());
}

}  // namespace

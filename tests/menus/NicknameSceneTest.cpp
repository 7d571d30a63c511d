// The nickname popup on its packaged layout: the default name and the picture strip, choosing a
// preset, a country and an album picture through the Java side's image picker, OK with and without
// a name, the registration it starts against scripted service replies (the picture uploaded on
// success, the error popup over a usable popup on failure), and its picture in both languages.
#include "Classes/menus/NicknameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyOSServiceMethods.h"
#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/menus/ErrorScene.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "player/OnlineTestSupport.h"
#include "support/Screenshots.h"

namespace {

using online_test::kRegisterPath;
using online_test::kTimePath;

// True when a label under the node shows the text.
bool showsText(engine::Node* node, const std::string& text) {
  // The text must match as a whole, not in part. The search goes depth first and includes the node
  // itself, which must not be null.
  if (auto* label = dynamic_cast<engine::TextLabel*>(node); label != nullptr && label->getText() == text)
    return true;
  for (engine::Node* child : node->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

// Returns the first match in depth-first order, the node itself included, or null when there is
// none. The starting node must not be null.
template <class T>
T* findUnder(engine::Node* node) {
  if (auto* found = dynamic_cast<T*>(node)) return found;
  for (engine::Node* child : node->getChildren()) {
    if (T* found = findUnder<T>(child)) return found;
  }
  return nullptr;
}

// Each test begins with the popup queued on a layer of the running scene and its opening already
// played out, so a test can call the handlers at once.
class NicknameSceneTest : public online_test::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // Loaded at the app's start: the markers' frames.
    engine::FrameAtlas::instance().addSheet(MyHelpers::kCommonSheet);
    scene = engine::Runtime::instance().runningScene();
    // The top screen the popup is queued on, as in the first-run flow.
    top = engine::Layer::create();
    scene->addChild(top);
    popup = NicknameScene::createLayer();
    ASSERT_NE(popup, nullptr);
    // The popup is queued before onLoad is called by hand, and the frames after that let the
    // opening finish before a test reads positions or texts.
    MyHelpers::addPopupLayer(top, popup);
    popup->onLoad();
    frames(12);
  }
  static void frames(int n) { engine::Runtime::instance().stepFrames(n, bridge_test::kFrame); }
  // The tag of a picture in the strip is its preset index, counted from 0. The result is null if
  // there is no such child or it is not a sprite.
  engine::Sprite* preset(int tag) {
    return dynamic_cast<engine::Sprite*>(popup->mScrollView->getContainer()->getChildByTag(tag));
  }
  // This calls the strip's tap callback directly, past the touch handling. The position passed is
  // always the origin, so the choice has to come from the node.
  void tapPreset(int tag) { popup->mScrollView->tapCallback(engine::Vec2(), preset(tag)); }
  // An image without a sprite frame gives an empty name rather than a null access.
  std::string frameShown() const {
    return popup->userImage->getSpriteFrame() != nullptr ? popup->userImage->getSpriteFrame()->name() : "";
  }
  // The steps follow the real order: the button starts the picker and the overlay, then the Java
  // side answers, then frames pass until the answer is taken. Checking the popup without those
  // last frames would read the state before the answer.
  void pickFromAlbum(bool ok, const std::string& path) {
    popup->onClickAlbum(nullptr, engine::ButtonEvent::TouchUpInside);
    EXPECT_NE(LoadingScene::findInstance(scene), nullptr) << "the overlay waits for the picker";
    MyOSService::answerImagePicker(ok, path);
    frames(6);  // the answer is taken 0.1 s later
  }

  // These are plain pointers into the scene tree and own nothing; they are good only while the
  // tree keeps the nodes.
  engine::Scene* scene = nullptr;
  engine::Layer* top = nullptr;
  NicknameScene* popup = nullptr;
};

TEST_F(NicknameSceneTest, ItOpensWithTheDefaultNameAndTheFirstOfThirtySevenPresets) {
  EXPECT_EQ(NicknameScene::getInstance(), popup);
  EXPECT_EQ(popup->mEditBox->getText(), "No name");
  ASSERT_NE(popup->mScrollView, nullptr);
  for (int tag = 0; tag < NicknameScene::kPresetCount; ++tag) EXPECT_NE(preset(tag), nullptr) << tag;
  // The picture numbers are not the index plus one: 02 and 03 are skipped. Index 0 gives 01, while
  // 1 gives 04, 5 gives 08 and 36 gives 39, the index plus 3.
  EXPECT_EQ(NicknameScene::presetFrameName(0), "profile_userimage01");
  EXPECT_EQ(NicknameScene::presetFrameName(1), "profile_userimage04");
  EXPECT_EQ(NicknameScene::presetFrameName(36), "profile_userimage39");
  EXPECT_EQ(popup->mSelectedImage, 0);
  EXPECT_EQ(frameShown(), "profile_userimage01");
  // The back key does not close it.
  MyHelpers::deliverBackKey();
  // The frames give a close the time to take effect, so the popup still being in front shows that
  // none was started.
  frames(8);
  EXPECT_EQ(MyHelpers::frontPopup(), popup);
}

TEST_F(NicknameSceneTest, APresetACountryAndAnAlbumPictureAreChosen) {
  tapPreset(5);
  EXPECT_EQ(popup->mSelectedImage, 5);
  EXPECT_EQ(frameShown(), "profile_userimage08");
  // The box is in the coordinates of the strip's container, which the markers' positions share:
  // one sits on the picture's middle, the other one point left of its edge.
  const engine::Rect box = preset(5)->getBoundingBox();
  EXPECT_FLOAT_EQ(popup->mImageMarker->getPositionX(), box.getMidX());
  EXPECT_FLOAT_EQ(popup->mCornerMarker->getPositionX(), box.getMinX() - 1);

  popup->onClickCountry(nullptr, engine::ButtonEvent::TouchUpInside);
  PopupMenu* list = findUnder<PopupMenu>(popup);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items.size(), 249u);
  // Calling the list's callback with 0 stands for tapping its first row, which is JPN.
  list->callback(0);
  EXPECT_EQ(popup->mCountry, "JPN");
  EXPECT_EQ(popup->countryLabel->getText(), "JPN");

  const std::string picture = folder.file("album.png");
  // The temporary stream is closed at the end of this statement, so the whole picture is on disk
  // before the popup opens the path.
  std::ofstream(picture, std::ios::binary) << online_test::pngBytes();
  pickFromAlbum(true, picture);
  EXPECT_EQ(LoadingScene::findInstance(scene), nullptr) << "the overlay stops";
  // An index of -1 means that no preset is chosen and the album picture is used, which is why both
  // markers are hidden.
  EXPECT_EQ(popup->mSelectedImage, -1);
  EXPECT_EQ(popup->mPickedImagePath, picture);
  EXPECT_FALSE(popup->mImageMarker->isVisible());
  EXPECT_FALSE(popup->mCornerMarker->isVisible());
  // A preset chosen again forgets the album picture.
  tapPreset(2);
  EXPECT_TRUE(popup->mPickedImagePath.empty());
}

TEST_F(NicknameSceneTest, AFailedOrUnreadablePickKeepsThePictureAndSaysSo) {
  const std::string notAPicture = folder.file("notes.png");
  std::ofstream(notAPicture) << "plain text";
  struct Case {
    const char* name;
    bool ok;
    std::string path;
    bool toast;
  };
  // A refused pick and a file that does not decode both show the message. A successful answer with
  // an empty path changes nothing and says nothing.
  for (const Case& c : {Case{"refused", false, "", true}, Case{"not an image", true, notAPicture, true},
                        Case{"no path", true, "", false}}) {
    SCOPED_TRACE(c.name);
    // Choosing preset 3 first gives each case a known picture to keep, and dropping the old toast
    // makes sure that a message found later belongs to this pick.
    tapPreset(3);
    MyHelpers::cancelToastTop();
    pickFromAlbum(c.ok, c.path);
    EXPECT_EQ(popup->mSelectedImage, 3);
    EXPECT_EQ(frameShown(), NicknameScene::presetFrameName(3));
    EXPECT_EQ(showsText(popup, "The picture could not be fetched."), c.toast);
    frames(120);
  }
}

TEST_F(NicknameSceneTest, OkWithoutANameOnlyAsks) {
  // The reply is scripted to succeed, so the zero count below shows that OK stopped before any
  // request was made, not that the request failed.
  reply(kRegisterPath, R"({"ret":0,"userId":"12345"})");
  start();
  popup->mEditBox->setText("");
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  settle();
  EXPECT_TRUE(showsText(popup, "Please enter a nickname."));
  EXPECT_EQ(sent(kRegisterPath), 0u);
  EXPECT_EQ(LoadingScene::findInstance(scene), nullptr);
}

TEST_F(NicknameSceneTest, OkRegistersWithTheChosenPresetSavedAndUploaded) {
  scriptWorkingService();
  start();
  popup->mEditBox->setText("Taro");
  tapPreset(5);
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  // OK sets off a chain in which one step waits for the reply to another, so a single settle is
  // not enough to reach the upload.
  for (int i = 0; i < 4; ++i) settle();
  // This must stop the test on failure, because the next line reads element 0 of the requests
  // seen.
  ASSERT_EQ(sent(kRegisterPath), 1u);
  EXPECT_EQ(service.replies().seen(kRegisterPath)[0].field("nickname"), "Taro");
  // The upload call takes a file path, so a preset from the packaged sheet has to be saved as a
  // file of its own first. The user id passed with it comes from the registration reply.
  const std::string saved = MyHelpers::getWritablePath() + "user.png";
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(side->callsTo(JavaMethods::uploadRankingImageFile).at(0).args,
            (std::vector<engine::JavaValue>{std::string("12345"), saved}));
  EXPECT_EQ(GameUser::getInstance()->userId, "12345");
}

// Index 0 counts as no picture chosen, so nothing is uploaded. The default name is left as it is
// and is accepted as a name.
TEST_F(NicknameSceneTest, TheFirstPresetRegistersWithoutAPicture) {
  scriptWorkingService();
  start();
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  for (int i = 0; i < 4; ++i) settle();
  EXPECT_EQ(sent(kRegisterPath), 1u);
  EXPECT_TRUE(side->callsTo(JavaMethods::uploadRankingImageFile).empty());
}

TEST_F(NicknameSceneTest, ASecondTryAfterTheRegistrationWentThroughRegistersNoSecondAccount) {
  scriptWorkingService();
  start();
  // A user id already present is what tells OK that the account exists; it then skips the
  // registration and goes on with the steps after it.
  GameUser::getInstance()->userId = "12345";
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  for (int i = 0; i < 4; ++i) settle();
  EXPECT_EQ(sent(kRegisterPath), 0u);
  EXPECT_EQ(sent(kTimePath), 1u) << "the steps after the registration ran, under the open popup";
}

TEST_F(NicknameSceneTest, AFailedRegistrationShowsTheErrorOverAPopupThatCanTryAgain) {
  reply(kRegisterPath, "{}", 500);
  start();
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  settle();
  ErrorScene* error = findUnder<ErrorScene>(scene);
  ASSERT_NE(error, nullptr) << "the network-error popup";
  // The handler is looked up by its name and called as a tap on the button would.
  error->resolveControl(error, "onClickOK")(nullptr, engine::ButtonEvent::TouchUpInside);
  frames(12);
  EXPECT_EQ(LoadingScene::findInstance(scene), nullptr) << "closing the error stops the overlay";
  EXPECT_FALSE(popup->isPaused()) << "the nickname popup stays usable for another try";
  EXPECT_EQ(NicknameScene::getInstance(), popup);
  // The id has to stay empty after a failure, since a filled one would make the next OK skip the
  // registration.
  EXPECT_TRUE(GameUser::getInstance()->userId.empty());
}

TEST_F(NicknameSceneTest, APictureInBothLanguages) {
  // The measurer is shared by all labels, so it is put in before the popups are built and taken
  // out at the end to leave later tests unaffected.
  ASSERT_TRUE(engine::installFontMeasurer());
  for (auto [language, name] :
       {std::pair{engine::Language::English, "en"}, std::pair{engine::Language::Japanese, "ja"}}) {
    SCOPED_TRACE(name);
    // The order matters here: the popup of the setup or of the previous language leaves the queue,
    // the language changes, the loaded strings are dropped, and only then is the popup built with
    // the new texts.
    MyHelpers::resetPopupsAndToasts();
    engine::Device::setLanguage(language);
    LocalizedStrings::reset();
    NicknameScene* shown = NicknameScene::createLayer();
    MyHelpers::addPopupLayer(top, shown);
    shown->onLoad();
    frames(12);
    // 640 by 1136 pixels at 2 pixels per point cover the 320 by 568 point screen.
    engine::Ref<engine::Image> image(engine::Renderer::render(scene, 640, 1136, 2));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->savePng(
        (engine::testsupport::screenshotFolder() / (std::string("Nickname_") + name + ".png")).string(),
        false));
    EXPECT_TRUE(
        showsText(shown, language == engine::Language::Japanese ? "ニックネーム登録" : "Your ranking name"));
  }
  engine::TextLabel::setMeasurer({});
}

}  // namespace

// The app-parameter document, the downloadable designs and the campaign as the whole app meets them
// in the host, against the local service on loopback: each run a process of its own on one writable
// folder, as a phone starts the app again and again. Each is run in English and Japanese, tall and
// 4:3, with its pictures under e2e-screens/params_<language>_<frame>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/CampaignScene.h"
#include "Classes/menus/HelpScene.h"
#include "Classes/menus/InfoScene.h"
#include "Classes/menus/MessageScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/jni/Jni.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "host/EndToEnd.h"
#include "host/Screenshot.h"
#include "jni/JavaExports.h"
#include "service/AppParamRoutes.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

// Past a popup's slide-in or out, in 25 ms frames.
constexpr long kSlideFrames = 20;
// Long enough for the play screen's daily check and its document to have come and been applied.
constexpr long kSettleFrames = 120;

constexpr const char* kNewsTitleEn = "Autumn news";
constexpr const char* kNewsTitleJa = "秋のお知らせ";

std::string newsTitle(const std::string& language) {
  return language == "ja" ? kNewsTitleJa : kNewsTitleEn;
}

std::string updateText(const std::string& language) {
  return language == "ja" ? "アップデートしてください。" : "Please update.";
}

// The document the service hands out: life rules, adverts, a news message of a revision not yet
// shown; `minVersion` above the app's asks for an update.
std::string document(const std::string& minVersion) {
  std::ostringstream out;
  out << R"({
  "life": {"recoverySec": 600, "initialLife": 3, "maxLife": 7, "recoverMaxLife": 4},
  "ad": {"interstitial": {"percentage": 100}, "banner": {"use": "off"}},
  "campaign": {"campaign": "no"},)";
  if (!minVersion.empty()) {
    out << R"(
  "version": {"minVersionAndroid": ")"
        << minVersion << R"(", "minVersionIOS": ")" << minVersion << R"(", "text_en": ")" << updateText("en")
        << R"(", "text_ja": ")" << updateText("ja") << R"("},)";
  }
  out << R"(
  "message": {"title_en": ")"
      << kNewsTitleEn << R"(", "text_en": "New designs are out.", "title_ja": ")" << kNewsTitleJa << R"(",
              "text_ja": "新しいデザインです。", "revision": 2}
})";
  return out.str();
}

// What one run saw of the service's popups, kept beside the writable folder for the parent.
struct Seen {
  int news = 0;
  int updates = 0;
  std::string updateText;
};

// Watches every frame for the popups of the daily check, as a player answers them: a news message
// is pictured and answered with OK (no link: a plain close), the forced update is pictured and only
// counted (it cannot be closed), the daily badge calendar is closed (while it is up, the screen
// behind it is paused).
class MessageWatch {
 public:
  MessageWatch(std::string language, std::string shots)
      : mLanguage(std::move(language)), mShots(std::move(shots)) {}
  void look(host::HostFrame& f) {
    if (auto* calendar = dynamic_cast<BadgeCalendarScene*>(MyHelpers::frontPopup());
        calendar && !leaveCalendars) {
      if (calendar != mLastCalendar && calendar->getNumberOfRunningActions() == 0) {
        mLastCalendar = calendar;
        calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
      }
      return;
    }
    auto* popup = dynamic_cast<MessageScene*>(MyHelpers::frontPopup());
    if (popup == nullptr || popup == mLast) return;
    if (popup->getNumberOfRunningActions() > 0) return;  // still sliding in
    // Its panel follows the popup in: the player reads it once that is over too.
    if (popup != mShown) {
      mShown = popup;
      mShownFrames = 0;
    }
    if (++mShownFrames < kSlideFrames) return;
    mLast = popup;
    if (popup->forced) {
      ++seen.updates;
      seen.updateText = popup->detailLabel != nullptr ? popup->detailLabel->getText() : "";
      snap(f, "ForcedUpdate.png");
      return;
    }
    if (popup->titleLabel != nullptr && popup->titleLabel->getText() == newsTitle(mLanguage)) {
      ++seen.news;
      snap(f, "ServerMessage.png");
    }
    popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  }
  Seen seen;
  // Set while a run looks at a calendar of its own.
  static inline bool leaveCalendars = false;

 private:
  void snap(host::HostFrame& f, const std::string& name) {
    if (!mShots.empty())
      f.play(host::HostEvent{host::HostEvent::Kind::Screenshot, f.elapsed(), {}, {}, 0, mShots + name});
  }
  std::string mLanguage;
  std::string mShots;
  MessageScene* mLast = nullptr;
  MessageScene* mShown = nullptr;
  long mShownFrames = 0;
  BadgeCalendarScene* mLastCalendar = nullptr;
};

void writeSeen(const std::string& file, const Seen& seen) {
  std::ofstream(file) << seen.news << " " << seen.updates << "\n" << seen.updateText;
}

Seen readSeen(const std::string& file) {
  Seen seen;
  std::ifstream in(file);
  in >> seen.news >> seen.updates;
  in.ignore();
  std::getline(in, seen.updateText);
  return seen;
}

// The three switches the runs turn: sound, automatic moves, the drag highlight.
std::string switchesNow() {
  const SolitaireOptions* game = SolitaireOptions::getInstance();
  return std::to_string(GameOptions::getInstance()->soundEnabled) + std::to_string(game->autoAlignmentCard) +
         std::to_string(game->dragHighlight);
}

std::string readText(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Step gamePlays() {
  return {"a game plays", [](host::HostFrame&) { return playingPyramid() != nullptr; }, 1200};
}

void addAll(Driver& d, std::vector<Step> steps) {
  for (Step& s : steps) d.add(std::move(s));
}

// The settings popup opened over the play screen, once it has slid in.
std::vector<Step> openSettings() {
  return {once("the settings popup opens", [] { PlayScene::getCurrentScene()->settingPopup({}); }),
          {"the settings popup slides in", [](host::HostFrame&) {
             SettingScene* popup = SettingScene::getInstance();
             return popup != nullptr && stillTree(popup);
           }}};
}

std::vector<Step> closeSettings() {
  return {
      once("the settings popup is closed",
           [] { SettingScene::getInstance()->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside); }),
      Driver::frames("it slides out", kSlideFrames)};
}

// One host run of a variant on the writable folder with the document served; `body` adds its
// steps. What the message watch saw goes to `seenFile`, its pictures to `shots` (none for "");
// `settings` may rewrite the settings file the run reads.
bool runWithDocument(const std::string& writable, const Variant& v, const std::string& documentFile,
                     const std::string& seenFile, const std::function<void(Driver&)>& body,
                     const std::function<std::string(const std::string&)>& settings = {},
                     const std::string& shots = "") {
  return inOwnProcess([&] {
    service::setAppParamFiles(documentFile, documentFile + ".none.png");
    auto watch = std::make_shared<MessageWatch>(v.language, shots);
    Driver driver;
    driver.leaveDailyCheckPopupsToSteps();
    body(driver);
    EXPECT_TRUE(driver.run(writable, v.language, v.frame, [watch, &settings](host::HostOptions& options) {
      if (settings) options.settingsFile = settings(options.settingsFile);
      auto frame = options.eachFrame;
      options.eachFrame = [frame, watch](host::HostFrame& f) {
        watch->look(f);
        return frame(f);
      };
    }));
    writeSeen(seenFile, watch->seen);
  });
}

// The campaign's pictures lie on the service's campaign route; its download root is made the
// service's own, and the Basic password the one given.
std::function<std::string(const std::string&)> campaignSettings(const std::string& password) {
  return [password](const std::string& file) {
    std::string text = readText(file);
    const std::regex root(R"re("root": "([^"]*)")re");
    std::smatch found;
    EXPECT_TRUE(std::regex_search(text, found, root)) << "no service root in the settings";
    const std::string serviceRoot = found[1].str();
    text = std::regex_replace(text, std::regex(R"re("campaignDownloadRoot": "[^"]*")re"),
                              "\"campaignDownloadRoot\": \"" + serviceRoot + "\"");
    text = std::regex_replace(text, std::regex(R"re("campaignPassword": "[^"]*")re"),
                              "\"campaignPassword\": \"" + password + "\"");
    const std::string changed = file + ".campaign.json";
    std::ofstream(changed) << text;
    return changed;
  };
}

constexpr const char* kCampaignDocument = R"({
  "life": {"initialLife": 5},
  "campaign": {"campaign": "Yes", "campaign_key": "autumn1", "top_logo": "top_logo.png",
               "top_bg": "top_bg.png", "top_btn_cp": "top_btn_cp.png"}
})";

bool campaignFilesPresent() {
  for (int n : {1, 2, 3}) {
    if (std::filesystem::exists(GameUser::getTopCampaignFile(n))) return true;
  }
  return false;
}

// The campaign's designs as the download link of its page names them: a background sheet and a
// card back picture.
std::vector<std::string> campaignDesignFiles() {
  const std::string at = MyHelpers::getWritablePath();
  const std::string id = std::to_string(CampaignScene::CAMPAIGN_CONTENTS_ID);
  return {at + ContentsManager::BACKGROUND_KEY + id + ".plist",
          at + ContentsManager::BACKGROUND_KEY + id + ".png",
          at + ContentsManager::CARD_BACK_KEY + id + ".png"};
}

// The campaign page's download link, absolute on the page's own service.
std::string campaignDownloadLink(const std::string& page) {
  const size_t host = page.find("//");
  const size_t path = host == std::string::npos ? std::string::npos : page.find('/', host + 2);
  const std::string origin = path == std::string::npos ? page : page.substr(0, path);
  return origin +
         "/campaign_download?backgroud=design/bg_autumn&cardback=design/card_back_autumn.png&trim=bottom_left"
         "&campaign_key=autumn";
}

// From the play screen: the settings' campaign tab opens the campaign screen; the player follows
// its page's download link, as the web view asks the app about it; the designs are stored or not.
std::vector<Step> campaignDesignDownload(bool stored, const std::string& shots) {
  std::vector<Step> steps = openSettings();
  steps.push_back(once("the campaign tab", [] { SettingScene::getInstance()->changeTab(2); }));
  steps.push_back({"the campaign screen shows", [](host::HostFrame&) {
                     return CampaignScene::sInstance != nullptr && SettingScene::getInstance() == nullptr;
                   }});
  steps.push_back(Driver::frames("its entrance and its page", kSlideFrames));
  if (!shots.empty()) steps.push_back(picture(shots + "Campaign.png"));
  steps.push_back(once("the page's download link is followed", [] {
    CampaignScene* screen = CampaignScene::sInstance;
    JNIEnv* env = engine::Jni::env();
    jstring link = engine::Jni::toJava(campaignDownloadLink(screen->url), env);
    const jboolean overridden = Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(
        env, nullptr, jint(screen->webViewId), link);
    engine::Jni::deleteLocal(link, env);
    EXPECT_EQ(overridden, JNI_TRUE) << "the app takes the link, the page stays";
  }));
  steps.push_back({"the designs' download has its answer",
                   [stored](host::HostFrame&) {
                     const std::vector<std::string> files = campaignDesignFiles();
                     const bool all = std::all_of(files.begin(), files.end(), [](const std::string& f) {
                       return std::filesystem::exists(f);
                     });
                     return stored ? all : !CampaignScene::isDownloading();
                   },
                   400});
  steps.push_back(Driver::frames("nothing more comes", 40));
  steps.push_back(once(stored ? "the designs are stored whole" : "no design is stored", [stored] {
    for (const std::string& file : campaignDesignFiles()) {
      if (stored && file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) {
        EXPECT_TRUE(MyHelpers::isValidTextureImageFile(file)) << file;
      }
      EXPECT_EQ(std::filesystem::exists(file), stored) << file;
    }
  }));
  return steps;
}

// The settings popup's campaign button; the campaign tab beside the other tabs is tag 2.
constexpr int kCampaignButtonTag = 501;
constexpr int kCampaignTabTag = 2;

// A 4:3 frame: a screen under 4 inches, which the campaign leaves out.
bool shortScreen(const Variant& v) {
  return v.frame.height / v.frame.width < 1.5f;
}

// One test's runs: on one writable folder, in one language and frame, the pictures in its folder.
class ParamsEndToEndTest : public ::testing::TestWithParam<Variant> {
 protected:
  // A document for the service to hand out, kept in the test's folder.
  std::string served(const std::string& name, const std::string& text) {
    const std::string file = temp.file(name);
    std::ofstream(file) << text;
    return file;
  }
  const Variant v = GetParam();
  engine::testsupport::TempFolder temp{"host-params"};
  const std::string writable = temp.file("writable");
  const std::string seenFile = temp.file("seen.txt");
  const std::string shots = picturesFolder("params_" + v.name);
};

TEST_P(ParamsEndToEndTest, TheCampaignDownloadsWithItsBasicPairAndDressesTheTopScreen) {
  const std::string params = served("params.json", kCampaignDocument);

  // A first start registers the player. (Its first-run screens hold the scene paused, and with it
  // the download chain; the later starts are the ones that fetch.)
  ASSERT_TRUE(runWithDocument(
      writable, v, params, seenFile, [](Driver& d) { d.add(playerRegistered()); },
      campaignSettings("loopPass")));
  if (shortScreen(v)) {
    // Screens shorter than 4 inches take no campaign: nothing is fetched, and the settings lose their
    // campaign button; the campaign tab stays with the other tabs.
    ASSERT_TRUE(runWithDocument(
        writable, v, params, seenFile,
        [](Driver& d) {
          d.add(gamePlays());
          d.add(Driver::frames("the daily check", kSettleFrames));
          addAll(d, openSettings());
          d.add(once("no campaign", [] {
            GameUser* user = GameUser::getInstance();
            EXPECT_FALSE(user->currentCampaign.campaign);
            EXPECT_TRUE(user->campaignDownloadList.empty());
            EXPECT_FALSE(campaignFilesPresent());
            SettingScene* popup = SettingScene::getInstance();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(MyHelpers::findByTag(popup, kCampaignButtonTag), nullptr) << "the campaign button";
            ASSERT_NE(popup->campaignTab, nullptr) << "the campaign tab";
            EXPECT_EQ(popup->campaignTab->getTag(), kCampaignTabTag);
            EXPECT_NE(popup->campaignTab->getParent(), nullptr) << "still in the popup";
          }));
        },
        campaignSettings("loopPass")));
    return;
  }

  // A wrong password: the service refuses the first picture, the chain stops, nothing is stored; the
  // campaign page's designs are refused too.
  ASSERT_TRUE(runWithDocument(
      writable, v, params, seenFile,
      [](Driver& d) {
        d.add({"the campaign's fetch has its answer",
               [](host::HostFrame&) {
                 GameUser* user = GameUser::getInstance();
                 return user != nullptr && !user->pendingCampaign.campaignKey.empty() &&
                        user->campaignDownloadList.empty();
               },
               1200});
        d.add(Driver::frames("nothing follows", kSettleFrames));
        d.add(once("nothing of the campaign is kept", [] {
          GameUser* user = GameUser::getInstance();
          // The fetch was refused: the list is dropped, the campaign stays pending.
          EXPECT_EQ(user->pendingCampaign.campaignKey, "autumn1");
          EXPECT_FALSE(campaignFilesPresent());
          EXPECT_FALSE(user->currentCampaign.campaign);
          EXPECT_FALSE(user->campaignDownloaded);
          EXPECT_FALSE(MyUserDefault::getInstance()->getBoolForKey("campaign.campaign", false));
          EXPECT_EQ(MyUserDefault::getInstance()->getStringForKey("campaign.campaignKey", ""), "");
        }));
        d.add(gamePlays());
        addAll(d, campaignDesignDownload(false, ""));
      },
      campaignSettings("wrongPa5")));

  // The right pair: the daily check's document fetches the three pictures and the campaign runs.
  ASSERT_TRUE(runWithDocument(
      writable, v, params, seenFile,
      [shots = shots](Driver& d) {
        d.add({"the campaign is downloaded",
               [](host::HostFrame&) {
                 GameUser* user = GameUser::getInstance();
                 return user != nullptr && user->campaignDownloaded && user->currentCampaign.campaign;
               },
               1200});
        d.add(once("its pictures and its record are stored", [] {
          for (int n : {1, 2, 3}) {
            EXPECT_TRUE(MyHelpers::isValidTextureImageFile(GameUser::getTopCampaignFile(n)))
                << "picture " << n;
          }
          MyUserDefault* store = MyUserDefault::getInstance();
          EXPECT_TRUE(store->getBoolForKey("campaign.campaign", false));
          EXPECT_TRUE(store->getBoolForKey("campaign.downloaded", false));
          EXPECT_EQ(store->getStringForKey("campaign.campaignKey", ""), "autumn1");
        }));
        // The campaign page's designs, with the same pair.
        d.add(gamePlays());
        addAll(d, campaignDesignDownload(true, shots));
      },
      campaignSettings("loopPass")));

  // The next start: the top screen shows the campaign's logo and background before play starts.
  ASSERT_TRUE(runWithDocument(
      writable, v, params, seenFile,
      [shots = shots](Driver& d) {
        d.add({"the top screen shows", [](host::HostFrame&) {
                 engine::Scene* scene = engine::Runtime::instance().runningScene();
                 if (!topScreenRuns()) return false;
                 auto* top = dynamic_cast<AppliTopScene*>(scene->getChildren().back());
                 EXPECT_NE(top, nullptr);
                 if (top == nullptr) return true;
                 EXPECT_TRUE(top->background1 != nullptr && top->background1->isVisible())
                     << "the campaign table";
                 if (top->background1 != nullptr) {
                   const engine::Texture* table = top->background1->getTexture();
                   EXPECT_EQ(table != nullptr ? table->key() : std::string(), GameUser::getTopCampaignFile(1))
                       << "the campaign's top background";
                 }
                 // The packaged title gives way to a sprite of the downloaded logo.
                 std::string shown;
                 if (top->logo != nullptr) {
                   for (engine::Node* child : top->logo->getChildren()) {
                     auto* sprite = dynamic_cast<engine::Sprite*>(child);
                     if (sprite == nullptr || !sprite->isVisible() || sprite->getTexture() == nullptr)
                       continue;
                     shown += sprite->getTexture()->key() + ";";
                   }
                 }
                 EXPECT_EQ(shown, GameUser::getTopCampaignFile(2) + ";") << "the campaign logo alone";
                 return true;
               }});
        // The screen keeps the campaign's table once the first deal lies on it.
        d.add({"the first deal settles on it", [](host::HostFrame&) {
                 Pyramid* game = playingPyramid();
                 return game != nullptr && tableSettled(*game);
               }});
        d.add(picture(shots + "CampaignTable.png"));
      },
      campaignSettings("loopPass")));
}

TEST_P(ParamsEndToEndTest, TheDocumentSetsLivesAdvertsAndSwitchesAndItsMessagesShowOnce) {
  const std::string plain = served("params.json", document(""));
  const std::string update = served("params-update.json", document("99.0.0"));

  // A first start: the player registers, and the first document gives the first lives and the
  // advert rule. (The first-run guidance is not waited for: only the registration it leads to.)
  ASSERT_TRUE(runWithDocument(writable, v, plain, seenFile, [](Driver& d) {
    d.add(playerRegistered());
    d.add(once("lives and adverts follow the document", [] {
      GameUser* user = GameUser::getInstance();
      EXPECT_EQ(user->life, 3) << "the first life count";
      EXPECT_EQ(user->maxLife, 7);
      EXPECT_EQ(user->recoverMaxLife, 4);
      EXPECT_EQ(user->lifeRecoverySec, 600);
      EXPECT_FALSE(user->bannerUse);
      EXPECT_FLOAT_EQ(user->interstitialPercentage, 100.0f);
      MyUserDefault* store = MyUserDefault::getInstance();
      EXPECT_EQ(store->getIntegerForKey("life", -1), 3);
      EXPECT_EQ(store->getIntegerForKey("maxLife", -1), 7);
      EXPECT_FALSE(store->getBoolForKey("ad.banner", true));
      EXPECT_EQ(store->getStringForKey("ad.digit"), user->createAdMD5());
      // At 100 % every result gets an interstitial.
      EXPECT_TRUE(user->checkInterstitialAd());
      EXPECT_TRUE(user->checkInterstitialAd());
    }));
  }));
  EXPECT_EQ(readSeen(seenFile).news, 0) << "the first document a device applies shows no news";

  // The next start: the daily check brings the news of revision 2; the switches are turned.
  const std::string switchesFile = temp.file("switches.txt");
  ASSERT_TRUE(runWithDocument(
      writable, v, plain, seenFile,
      [switchesFile](Driver& d) {
        d.add(gamePlays());
        d.add(Driver::frames("the play screen's daily check", kSettleFrames));
        d.add(once("the lives are kept", [] { EXPECT_EQ(GameUser::getInstance()->life, 3); }));
        addAll(d, openSettings());
        d.add(once("the switches are turned", [switchesFile] {
          SettingScene* popup = SettingScene::getInstance();
          const std::string before = switchesNow();
          popup->onClickSE(nullptr);
          popup->onClickAutoMove(nullptr);
          popup->onClickHighlight(nullptr);
          EXPECT_NE(switchesNow(), before);
          EXPECT_EQ(popup->soundButton->isSelected(), GameOptions::getInstance()->soundEnabled);
          std::ofstream(switchesFile) << switchesNow();
        }));
        addAll(d, closeSettings());
      },
      {}, shots));
  EXPECT_EQ(readSeen(seenFile).news, 1) << "the news of a revision not yet shown";

  // A third start reads the switches back; the news of the same revision does not show again.
  ASSERT_TRUE(runWithDocument(writable, v, plain, seenFile, [switchesFile](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check", kSettleFrames));
    d.add(once("the stored switches are read", [switchesFile] {
      EXPECT_EQ(switchesNow(), readText(switchesFile)) << "sound, automatic moves, highlight";
    }));
    addAll(d, openSettings());
    d.add(once("the popup shows them as stored", [] {
      SettingScene* popup = SettingScene::getInstance();
      EXPECT_EQ(popup->soundButton->isSelected(), GameOptions::getInstance()->soundEnabled);
      EXPECT_EQ(popup->autoMoveButton->isSelected(), SolitaireOptions::getInstance()->autoAlignmentCard);
      EXPECT_EQ(popup->highlightButton->isSelected(), SolitaireOptions::getInstance()->dragHighlight);
    }));
    addAll(d, closeSettings());
  }));
  const Seen third = readSeen(seenFile);
  EXPECT_EQ(third.news, 0) << "a revision already shown";
  EXPECT_EQ(third.updates, 0);

  // A document whose minimum version is above the app's: the forced update, which stays.
  ASSERT_TRUE(runWithDocument(
      writable, v, update, seenFile,
      [](Driver& d) {
        d.add(gamePlays());
        d.add({"the update notice shows",
               [](host::HostFrame&) {
                 auto* popup = dynamic_cast<MessageScene*>(MyHelpers::frontPopup());
                 return popup != nullptr && popup->forced;
               },
               kSettleFrames * 2});
        d.add(Driver::frames("it stays", kSettleFrames));
        d.add(once("still in front", [] {
          auto* popup = dynamic_cast<MessageScene*>(MyHelpers::frontPopup());
          EXPECT_TRUE(popup != nullptr && popup->forced);
        }));
      },
      {}, shots));
  const Seen fourth = readSeen(seenFile);
  EXPECT_EQ(fourth.updates, 1);
  EXPECT_EQ(fourth.updateText, updateText(v.language));
  EXPECT_EQ(fourth.news, 0) << "the update notice comes instead of the news";
}

constexpr const char* kDesignDocument = R"({
  "life": {"initialLife": 5},
  "download": {
    "cardBack": [{"unlock": 3, "url": "${serviceRoot}/design/large/card_back_4"}],
    "thumbnail": {"date": "20140506", "url": "${serviceRoot}/design/large/thumbnail"}
  }
})";

constexpr int kNewBack = 4;
// Its picture as devices ask for it: the high-resolution one, or the plain one on old devices
// (frames up to 540 pixels wide).
constexpr const char* kNewBackPictures[] = {"/design/large/card_back_4.png", "/design/small/card_back_4.png"};

// Whether a label of the tree shows the text.
bool showsText(const engine::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<const engine::TextLabel*>(node);
      label != nullptr && label->getText() == text)
    return true;
  return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                     [&](const engine::Node* child) { return showsText(child, text); });
}

// The deal on the table played by touches along its stored solution, once it has settled.
Step playStoredSolution(Driver& d) {
  return {"the deal settles and its solution is played",
          [&d](host::HostFrame&) {
            Pyramid* game = playingPyramid();
            if (game == nullptr || !tableSettled(*game)) return false;
            AutoPlayManager list;
            EXPECT_TRUE(list.load(storedSolution(game->gameType, PlayScene::dealId))) << "a stored solution";
            std::vector<Step> moves;
            for (std::size_t i = 0; i < list.playItems.size(); ++i) {
              for (Step& s : touchesFor(list.playItems[i], "move " + std::to_string(i + 1)))
                moves.push_back(std::move(s));
            }
            d.then(std::move(moves));
            return true;
          },
          1200};
}

// The pixels of the stock's closed top card as the screen shows them, edges left out.
std::vector<uint8_t> closedCardPixels() {
  Pyramid* game = playingPyramid();
  const engine::View* view = engine::Runtime::instance().view();
  engine::Image* screen = host::captureScreen();
  if (game == nullptr || view == nullptr || screen == nullptr || game->leftoverCards.empty()) return {};
  const TCard* card = game->leftoverCards.back();
  const engine::Rect box = card->getBoundingBox();
  const engine::Vec2 a = view->designToFrame(card->getParent()->convertToWorldSpace(box.origin));
  const engine::Vec2 b = view->designToFrame(
      card->getParent()->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height)));
  const int x0 = int(std::min(a.x, b.x)) + 3, x1 = int(std::max(a.x, b.x)) - 3;
  const int y0 = int(std::min(a.y, b.y)) + 3, y1 = int(std::max(a.y, b.y)) - 3;
  std::vector<uint8_t> out;
  for (int y = std::max(0, y0); y < std::min(screen->height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(screen->width(), x1); ++x) {
      const uint8_t* p = screen->rgba().data() + (size_t(y) * size_t(screen->width()) + size_t(x)) * 4;
      out.insert(out.end(), p, p + 3);
    }
  }
  return out;
}

// The share of colour values of two pictures of one card that differ clearly.
double differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.empty() || a.size() != b.size()) return 1.0;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) changed += std::abs(int(a[i]) - int(b[i])) > 24 ? 1 : 0;
  return double(changed) / double(a.size());
}

// The deal on the table with nothing moving and no popup over it.
Step tableQuiet() {
  return {"the table is quiet", [](host::HostFrame&) {
            Pyramid* game = playingPyramid();
            return game != nullptr && tableSettled(*game) && MyHelpers::frontPopup() == nullptr &&
                   !game->leftoverCards.empty();
          }};
}

// What closed cards show, kept across a run's steps.
struct BackPixels {
  std::vector<uint8_t> packaged;
};

// A start to a quiet table, whose packaged back is kept; then in the settings' design tab the
// unlocked card back is tapped (the desktop says yes to the download).
std::vector<Step> newBackChosen(const std::shared_ptr<BackPixels>& pixels) {
  std::vector<Step> steps{
      gamePlays(), Driver::frames("the daily check", kSettleFrames), tableQuiet(),
      once("the packaged back is on the table", [pixels] { pixels->packaged = closedCardPixels(); })};
  for (Step& s : openSettings()) steps.push_back(std::move(s));
  steps.push_back(once("the design tab's new card back is chosen", [] {
    SettingScene* popup = SettingScene::getInstance();
    popup->changeTab(1);
    engine::Node* back = MyHelpers::findByTag(popup->cardBackContainer, kNewBack);
    ASSERT_NE(back, nullptr) << "the settings offer the unlocked card back";
    EXPECT_NE(back->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON), nullptr) << "not on the device yet";
    popup->onClickCardBack(back, engine::ButtonEvent::TouchUpInside);
  }));
  return steps;
}

TEST_P(ParamsEndToEndTest, AClearUnlocksADesignWhichTheSettingsDownloadAndThePlayScreenShows) {
  const std::string params = served("params.json", kDesignDocument);

  ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [](Driver& d) { d.add(playerRegistered()); }));

  // Two clears so far; the third, played here, reaches the card back's threshold.
  ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [shots = shots](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check", kSettleFrames));
    d.add(once("two clears so far", [] {
      EXPECT_EQ(GameUser::getInstance()->downloadCardBacks.size(), 1u);
      EXPECT_EQ(GameUser::getInstance()->unlockedCardBackCount, 0);
      MyUserDefault::getInstance()->setIntegerForKey("app.allClearCount", 2);
    }));
    d.add(playStoredSolution(d));
    d.add({"the result unlocks the card back with a toast",
           [](host::HostFrame&) {
             const std::string unlocked = LocalizedString("新しい「カード背景」ゲット！");
             return GameUser::getInstance()->unlockedCardBackCount == 1 &&
                    std::any_of(
                        MyHelpers::sToasts.begin(), MyHelpers::sToasts.end(),
                        [&](const MyHelpers::ToastItem& t) { return showsText(t.node.get(), unlocked); });
           },
           1200});
    d.add(Driver::frames("the toast slides in", kSlideFrames / 2));
    d.add(picture(shots + "UnlockToast.png"));
    d.add(once("the unlock is stored", [] {
      EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("app.allClearCount", -1), 3);
      EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("unlockedCardBackCount", -1), 1);
    }));
  }));

  // Downloads that fail: the service refuses the picture, hands out half of one, or cuts the
  // transfer. The old back stays on the table and in the settings; nothing is recorded.
  std::string png = readText(std::string(SOLITAIRE_ASSETS_DIR) + "/Published/resources-hd/02_Common.png");
  ASSERT_GT(png.size(), 1000u);
  struct Failure {
    const char* name;
    fixtures::ScriptedReply reply;
  };
  fixtures::ScriptedReply refused;
  refused.status = 404;
  refused.body = "not found";
  refused.contentType = "text/plain";
  fixtures::ScriptedReply halfPicture;
  halfPicture.body = png.substr(0, png.size() / 2);
  halfPicture.contentType = "image/png";
  fixtures::ScriptedReply cut;
  cut.body = png;
  cut.contentType = "image/png";
  cut.sendOnly = png.size() / 3;
  fixtures::ScriptedReply page;
  page.body = "<html><body>Service unavailable</body></html>";
  page.contentType = "text/html";
  const Failure failures[] = {
      {"refused", refused}, {"half a picture", halfPicture}, {"a cut transfer", cut}, {"an HTML page", page}};
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [&failure](Driver& d) {
      for (const char* path : kNewBackPictures) d.scriptReply(path, failure.reply);
      auto pixels = std::make_shared<BackPixels>();
      addAll(d, newBackChosen(pixels));
      d.add({"the failure toast shows",
             [](host::HostFrame&) {
               const std::string failed = LocalizedString("ダウンロードが失敗しました。");
               return std::any_of(
                   MyHelpers::sToasts.begin(), MyHelpers::sToasts.end(),
                   [&](const MyHelpers::ToastItem& t) { return showsText(t.node.get(), failed); });
             },
             1200});
      d.add(once("the old design stays", [] {
        EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 0);
        EXPECT_FALSE(ContentsManager::getInstance()->isDownloaded(ContentsManager::CARD_BACK_KEY, kNewBack));
        EXPECT_FALSE(std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.png"));
        engine::Node* back = MyHelpers::findByTag(SettingScene::getInstance()->cardBackContainer, kNewBack);
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON), nullptr) << "still to download";
      }));
      addAll(d, closeSettings());
      d.add(tableQuiet());
      d.add(once("the table shows the packaged back", [pixels] {
        const std::vector<uint8_t> now = closedCardPixels();
        EXPECT_LT(differing(pixels->packaged, now), 0.02) << pixels->packaged.size() << " " << now.size();
      }));
    }));
  }

  // The next start: the settings offer the new back; choosing it downloads it and the table turns.
  ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [shots = shots](Driver& d) {
    auto pixels = std::make_shared<BackPixels>();
    addAll(d, newBackChosen(pixels));
    d.add({"it is downloaded from the service",
           [](host::HostFrame&) {
             return std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.plist") &&
                    std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.png");
           },
           1200});
    // Past the click guard and the download mark's removal: the player taps it again to choose it.
    d.add({"the download mark goes", [](host::HostFrame&) {
             engine::Node* back =
                 MyHelpers::findByTag(SettingScene::getInstance()->cardBackContainer, kNewBack);
             return back != nullptr && back->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON) == nullptr;
           }});
    d.add(Driver::frames("past the click guard", 25));
    d.add(once("the downloaded back is chosen", [] {
      SettingScene* popup = SettingScene::getInstance();
      popup->onClickCardBack(MyHelpers::findByTag(popup->cardBackContainer, kNewBack),
                             engine::ButtonEvent::TouchUpInside);
      EXPECT_EQ(GameOptions::getInstance()->cardBackNo, kNewBack);
    }));
    addAll(d, closeSettings());
    d.add(Driver::frames("the table takes the back", kSlideFrames));
    d.add(tableQuiet());
    d.add(once("the closed cards show it", [pixels] {
      Pyramid* game = playingPyramid();
      ASSERT_NE(game, nullptr);
      // What a closed card shows: its sheet frame's name, or the texture it was drawn from.
      std::string shown;
      for (const TCard* card : game->allCards) {
        if (card->isOpen()) continue;
        shown = card->getSpriteFrameName() + " " + (card->getTexture() ? card->getTexture()->key() : "");
        break;
      }
      EXPECT_NE(shown.find("card_back_4"), std::string::npos) << "a closed card shows " << shown;
      EXPECT_GT(differing(pixels->packaged, closedCardPixels()), 0.3) << "the screen shows another back";
    }));
    d.add(picture(shots + "PlayNewCardBack.png"));
  }));
}

// A screen pushed over the play screen, pictured once its entrance is over, then popped.
std::vector<Step> pushedScreen(const std::string& name, std::function<engine::Scene*()> make,
                               const std::string& file) {
  return {once(name + " opens", [make] { engine::Runtime::instance().pushScene(make()); }),
          Driver::frames(name + "'s entrance", kSlideFrames), picture(file),
          once(name + " closes", [] { engine::Runtime::instance().popScene(); }),
          Driver::frames("back on the play screen", kSlideFrames)};
}

// The play screen's menu, then its badge calendar button, tapped as a player taps them; pictured
// once the calendar's panel has slid in.
std::vector<Step> badgeCalendar(const std::string& file) {
  auto button = std::make_shared<engine::Node*>(nullptr);
  std::vector<Step> steps{once("the menu button",
                               [] {
                                 MessageWatch::leaveCalendars = true;
                                 PlayScene::getCurrentScene()->onClickMenu();
                               }),
                          {"the menu slides in",
                           [button](host::HostFrame&) {
                             engine::Layer* menu = MyHelpers::frontPopup();
                             if (menu == nullptr || !stillTree(menu)) return false;
                             *button = MyHelpers::findByTag(menu, 4);
                             EXPECT_NE(*button, nullptr) << "the menu's badge calendar";
                             return true;
                           }},
                          Driver::frames("past the click guard", 24)};
  for (Step& s : tapAt("the badge calendar is tapped", [button] { return centreOf(*button); }))
    steps.push_back(std::move(s));
  steps.push_back({"the calendar's panel slides in", [](host::HostFrame&) {
                     auto* calendar = dynamic_cast<BadgeCalendarScene*>(MyHelpers::frontPopup());
                     return calendar != nullptr && calendar->popup != nullptr &&
                            calendar->popup->getNumberOfRunningActions() == 0;
                   }});
  steps.push_back(picture(file));
  steps.push_back(once("it closes", [] {
    auto* calendar = dynamic_cast<BadgeCalendarScene*>(MyHelpers::frontPopup());
    ASSERT_NE(calendar, nullptr);
    calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  steps.push_back(Driver::frames("it slides out", kSlideFrames));
  return steps;
}

TEST_P(ParamsEndToEndTest, TheSettingsTabsTheCalendarAndTheWebScreensAsTheHostShowsThem) {
  const std::string params = served("params.json", document(""));

  ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [](Driver& d) { d.add(playerRegistered()); }));
  ASSERT_TRUE(runWithDocument(writable, v, params, seenFile, [shots = shots](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check and its popups", kSettleFrames));
    addAll(d, openSettings());
    const char* tabs[] = {"SettingOptions.png", "SettingDesign.png"};
    for (int tab = 0; tab < 2; ++tab) {
      d.add(once("tab " + std::to_string(tab), [tab] { SettingScene::getInstance()->changeTab(tab); }));
      d.add(Driver::frames("the tab shows", 4));
      d.add(picture(shots + tabs[tab]));
    }
    addAll(d, closeSettings());
    addAll(d, badgeCalendar(shots + "BadgeCalendar.png"));
    addAll(d, pushedScreen(
                  "the help screen", [] { return HelpScene::createScene("", true); }, shots + "Help.png"));
    addAll(d, pushedScreen(
                  "the information screen", [] { return InfoScene::createScene(true); }, shots + "Info.png"));
    // The campaign tab leaves the popup for the campaign screen in place of the play screen. A 4:3
    // screen loses only the campaign button (tag 501); the tab (tag 2) stays and works there too.
    addAll(d, openSettings());
    d.add(once("the campaign tab", [] {
      SettingScene* popup = SettingScene::getInstance();
      ASSERT_NE(popup->campaignTab, nullptr);
      EXPECT_EQ(popup->campaignTab->getTag(), kCampaignTabTag);
      popup->changeTab(kCampaignTabTag);
    }));
    d.add({"the campaign screen shows", [](host::HostFrame&) {
             return SettingScene::getInstance() == nullptr && CampaignScene::sInstance != nullptr;
           }});
    d.add(Driver::frames("its entrance", kSlideFrames));
    d.add(picture(shots + "SettingCampaign.png"));
  }));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFrames, ParamsEndToEndTest, ::testing::ValuesIn(languagesAndFrames()),
                         [](const ::testing::TestParamInfo<Variant>& p) { return p.param.name; });

}  // namespace
}  // namespace host_e2e

// The app-parameter document, the downloadable designs and the campaign as the whole app meets them
// in the host, against the local service on loopback: each run a process of its own on one writable
// folder, as a phone starts the app again and again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "Classes/cardgame/TCard.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/SolitaireOptions.h"
#include "Classes/menus/BadgeCalendarScene.h"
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
#include "engine/resources/Texture.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "host/EndToEnd.h"
#include "service/AppParamRoutes.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

// Past a popup's slide-in or out, in 25 ms frames.
constexpr long kSlideFrames = 20;
// Long enough for the play screen's daily check and its document to have come and been applied.
constexpr long kSettleFrames = 120;

constexpr const char* kNewsTitle = "Autumn news";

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
        << minVersion << R"(", "minVersionIOS": ")" << minVersion
        << R"(", "text_en": "Please update.", "text_ja": "アップデートしてください。"},)";
  }
  out << R"(
  "message": {"title_en": ")"
      << kNewsTitle << R"(", "text_en": "New designs are out.", "title_ja": "秋のお知らせ",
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
// is answered with OK (no link: a plain close), the forced update is only counted (it cannot be
// closed), the daily badge calendar is closed (while it is up, the screen behind it is paused).
class MessageWatch {
 public:
  void look() {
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
    mLast = popup;
    if (popup->forced) {
      ++seen.updates;
      seen.updateText = popup->detailLabel != nullptr ? popup->detailLabel->getText() : "";
      return;
    }
    if (popup->titleLabel != nullptr && popup->titleLabel->getText() == kNewsTitle) ++seen.news;
    popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  }
  Seen seen;
  // Set while a run looks at a calendar of its own.
  static inline bool leaveCalendars = false;

 private:
  MessageScene* mLast = nullptr;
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

Step once(const std::string& name, std::function<void()> action) {
  return {name, [action](host::HostFrame&) {
            action();
            return true;
          }};
}

Step gamePlays() {
  return {"a game plays", [](host::HostFrame&) { return playingPyramid() != nullptr; }, 1200};
}

// The settings popup opened over the play screen, once it has slid in.
std::vector<Step> openSettings() {
  return {once("the settings popup opens", [] { PlayScene::getCurrentScene()->settingPopup({}); }),
          {"the settings popup slides in", [](host::HostFrame&) {
             SettingScene* popup = SettingScene::getInstance();
             return popup != nullptr && popup->getNumberOfRunningActions() == 0;
           }}};
}

std::vector<Step> closeSettings() {
  return {
      once("the settings popup is closed",
           [] { SettingScene::getInstance()->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside); }),
      Driver::frames("it slides out", kSlideFrames)};
}

// One host run on the writable folder with the document served; `body` adds its steps. What the
// message watch saw goes to `seenFile`; `settings` may rewrite the settings file the run reads.
bool runWithDocument(const std::string& writable, const std::string& language,
                     const std::string& documentFile, const std::string& seenFile,
                     const std::function<void(Driver&)>& body,
                     const std::function<std::string(const std::string&)>& settings = {}) {
  return inOwnProcess([&] {
    service::setAppParamFiles(documentFile, documentFile + ".none.png");
    auto watch = std::make_shared<MessageWatch>();
    Driver driver;
    body(driver);
    EXPECT_TRUE(driver.run(writable, language, engine::Size(640, 1136),
                           [watch, &settings](host::HostOptions& options) {
                             if (settings) options.settingsFile = settings(options.settingsFile);
                             auto frame = options.eachFrame;
                             options.eachFrame = [frame, watch](host::HostFrame& f) {
                               watch->look();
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

TEST(ParamsEndToEndTest, TheCampaignDownloadsWithItsBasicPairAndDressesTheTopScreen) {
  engine::testsupport::TempFolder temp("host-campaign");
  const std::string writable = temp.file("writable");
  const std::string params = temp.file("params.json");
  std::ofstream(params) << kCampaignDocument;
  const std::string seenFile = temp.file("seen.txt");
  const std::string shots = (std::filesystem::current_path() / "e2e-screens" / "params").string() + "/";
  std::filesystem::create_directories(shots);

  // A first start registers the player. (Its first-run screens hold the scene paused, and with it
  // the download chain; the later starts are the ones that fetch.)
  ASSERT_TRUE(runWithDocument(
      writable, "en", params, seenFile,
      [](Driver& d) {
        d.add({"the player is registered and the document applied",
               [](host::HostFrame&) {
                 GameUser* user = GameUser::getInstance();
                 return user != nullptr && !user->userId.empty() && user->life >= 0;
               },
               1200});
      },
      campaignSettings("loopPass")));

  // A wrong password: the service refuses the first picture, the chain stops, nothing is stored.
  ASSERT_TRUE(runWithDocument(
      writable, "en", params, seenFile,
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
      },
      campaignSettings("wrongPa5")));

  // The right pair: the daily check's document fetches the three pictures and the campaign runs.
  ASSERT_TRUE(runWithDocument(
      writable, "en", params, seenFile,
      [](Driver& d) {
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
      },
      campaignSettings("loopPass")));

  // The next start: the top screen shows the campaign's logo and background before play starts.
  ASSERT_TRUE(runWithDocument(
      writable, "en", params, seenFile,
      [shots](Driver& d) {
        d.add({"the top screen shows", [shots](host::HostFrame& f) {
                 engine::Scene* scene = engine::Runtime::instance().runningScene();
                 if (!topScreenRuns()) return false;
                 auto* top = dynamic_cast<AppliTopScene*>(scene->getChildren().back());
                 EXPECT_NE(top, nullptr);
                 if (top == nullptr) return true;
                 EXPECT_TRUE(top->background1 != nullptr && top->background1->isVisible())
                     << "the campaign table";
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
                 f.play(host::HostEvent{
                     host::HostEvent::Kind::Screenshot, f.elapsed(), {}, {}, 0, shots + "TopCampaign.png"});
                 return true;
               }});
      },
      campaignSettings("loopPass")));
}

TEST(ParamsEndToEndTest, TheDocumentSetsLivesAdvertsAndSwitchesAndItsMessagesShowOnce) {
  engine::testsupport::TempFolder temp("host-params");
  const std::string writable = temp.file("writable");
  const std::string plain = temp.file("params.json");
  const std::string update = temp.file("params-update.json");
  std::ofstream(plain) << document("");
  std::ofstream(update) << document("99.0.0");
  const std::string seenFile = temp.file("seen.txt");

  // A first start: the player registers, and the first document gives the first lives and the
  // advert rule. (The first-run guidance is not waited for: only the registration it leads to.)
  ASSERT_TRUE(runWithDocument(writable, "en", plain, seenFile, [](Driver& d) {
    d.add({"the player is registered and the document applied",
           [](host::HostFrame&) {
             GameUser* user = GameUser::getInstance();
             return user != nullptr && !user->userId.empty() && user->life >= 0;
           },
           1200});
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
  ASSERT_TRUE(runWithDocument(writable, "en", plain, seenFile, [switchesFile](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the play screen's daily check", kSettleFrames));
    d.add(once("the lives are kept", [] { EXPECT_EQ(GameUser::getInstance()->life, 3); }));
    for (Step& s : openSettings()) d.add(std::move(s));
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
    for (Step& s : closeSettings()) d.add(std::move(s));
  }));
  EXPECT_EQ(readSeen(seenFile).news, 1) << "the news of a revision not yet shown";

  // A third start reads the switches back; the news of the same revision does not show again.
  ASSERT_TRUE(runWithDocument(writable, "en", plain, seenFile, [switchesFile](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check", kSettleFrames));
    d.add(once("the stored switches are read", [switchesFile] {
      EXPECT_EQ(switchesNow(), readText(switchesFile)) << "sound, automatic moves, highlight";
    }));
    for (Step& s : openSettings()) d.add(std::move(s));
    d.add(once("the popup shows them as stored", [] {
      SettingScene* popup = SettingScene::getInstance();
      EXPECT_EQ(popup->soundButton->isSelected(), GameOptions::getInstance()->soundEnabled);
      EXPECT_EQ(popup->autoMoveButton->isSelected(), SolitaireOptions::getInstance()->autoAlignmentCard);
      EXPECT_EQ(popup->highlightButton->isSelected(), SolitaireOptions::getInstance()->dragHighlight);
    }));
    for (Step& s : closeSettings()) d.add(std::move(s));
  }));
  const Seen third = readSeen(seenFile);
  EXPECT_EQ(third.news, 0) << "a revision already shown";
  EXPECT_EQ(third.updates, 0);

  // A document whose minimum version is above the app's: the forced update, which stays.
  ASSERT_TRUE(runWithDocument(writable, "en", update, seenFile, [](Driver& d) {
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
  }));
  const Seen fourth = readSeen(seenFile);
  EXPECT_EQ(fourth.updates, 1);
  EXPECT_EQ(fourth.updateText, "Please update.");
  EXPECT_EQ(fourth.news, 0) << "the update notice comes instead of the news";
}

Step picture(const std::string& file) {
  return {"picture " + file, [file](host::HostFrame& f) {
            f.play(host::HostEvent{host::HostEvent::Kind::Screenshot, f.elapsed(), {}, {}, 0, file});
            EXPECT_TRUE(std::filesystem::exists(file)) << "no picture " << file;
            return true;
          }};
}

constexpr const char* kDesignDocument = R"({
  "life": {"initialLife": 5},
  "download": {
    "cardBack": [{"unlock": 3, "url": "${serviceRoot}/design/large/card_back_4"}],
    "thumbnail": {"date": "20140506", "url": "${serviceRoot}/design/large/thumbnail"}
  }
})";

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

TEST(ParamsEndToEndTest, AClearUnlocksADesignWhichTheSettingsDownloadAndThePlayScreenShows) {
  engine::testsupport::TempFolder temp("host-designs");
  const std::string writable = temp.file("writable");
  const std::string params = temp.file("params.json");
  std::ofstream(params) << kDesignDocument;
  const std::string seenFile = temp.file("seen.txt");
  const std::string shots = (std::filesystem::current_path() / "e2e-screens" / "params").string() + "/";
  std::filesystem::create_directories(shots);

  ASSERT_TRUE(runWithDocument(writable, "en", params, seenFile, [](Driver& d) {
    d.add({"the player is registered and the document applied",
           [](host::HostFrame&) {
             GameUser* user = GameUser::getInstance();
             return user != nullptr && !user->userId.empty() && user->life >= 0;
           },
           1200});
  }));

  // Two clears so far; the third, played here, reaches the card back's threshold.
  ASSERT_TRUE(runWithDocument(writable, "en", params, seenFile, [](Driver& d) {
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
             return GameUser::getInstance()->unlockedCardBackCount == 1 && !MyHelpers::sToasts.empty();
           },
           1200});
    d.add(once("the unlock is stored", [] {
      EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("app.allClearCount", -1), 3);
      EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("unlockedCardBackCount", -1), 1);
    }));
  }));

  // The next start: the settings offer the new back; choosing it downloads it and the table turns.
  ASSERT_TRUE(runWithDocument(writable, "en", params, seenFile, [shots](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check", kSettleFrames));
    for (Step& s : openSettings()) d.add(std::move(s));
    d.add(once("the design tab's new card back is chosen", [] {
      SettingScene* popup = SettingScene::getInstance();
      popup->changeTab(1);
      engine::Node* back = MyHelpers::findByTag(popup->cardBackContainer, 4);
      ASSERT_NE(back, nullptr) << "the settings offer the unlocked card back";
      EXPECT_FALSE(std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.plist"));
      popup->onClickCardBack(back, engine::ButtonEvent::TouchUpInside);
    }));
    d.add({"it is downloaded from the service",
           [](host::HostFrame&) {
             return std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.plist") &&
                    std::filesystem::exists(MyHelpers::getWritablePath() + "card_back_4.png");
           },
           1200});
    // Past the click guard and the download mark's removal: the player taps it again to choose it.
    d.add({"the download mark goes", [](host::HostFrame&) {
             engine::Node* back = MyHelpers::findByTag(SettingScene::getInstance()->cardBackContainer, 4);
             return back != nullptr && back->getChildByTag(SettingScene::TAG_DOWNLOAD_ICON) == nullptr;
           }});
    d.add(Driver::frames("past the click guard", 25));
    d.add(once("the downloaded back is chosen", [] {
      SettingScene* popup = SettingScene::getInstance();
      popup->onClickCardBack(MyHelpers::findByTag(popup->cardBackContainer, 4),
                             engine::ButtonEvent::TouchUpInside);
      EXPECT_EQ(GameOptions::getInstance()->cardBackNo, 4);
    }));
    for (Step& s : closeSettings()) d.add(std::move(s));
    d.add(Driver::frames("the table takes the back", kSlideFrames));
    d.add(once("the closed cards show it", [] {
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

class ParamsScreensEndToEndTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParamsScreensEndToEndTest, TheSettingsTabsTheCalendarAndTheWebScreensAsTheHostShowsThem) {
  const std::string language = GetParam();
  engine::testsupport::TempFolder temp("host-params-screens");
  const std::string writable = temp.file("writable");
  const std::string params = temp.file("params.json");
  std::ofstream(params) << document("");
  const std::string seenFile = temp.file("seen.txt");
  const std::string shots =
      (std::filesystem::current_path() / "e2e-screens" / ("params_" + language)).string() + "/";
  std::filesystem::create_directories(shots);

  ASSERT_TRUE(runWithDocument(writable, language, params, seenFile, [](Driver& d) {
    d.add({"the player is registered",
           [](host::HostFrame&) {
             GameUser* user = GameUser::getInstance();
             return user != nullptr && !user->userId.empty() && user->life >= 0;
           },
           1200});
  }));
  ASSERT_TRUE(runWithDocument(writable, language, params, seenFile, [shots](Driver& d) {
    d.add(gamePlays());
    d.add(Driver::frames("the daily check and its popups", kSettleFrames));
    for (Step& s : openSettings()) d.add(std::move(s));
    const char* tabs[] = {"SettingOptions.png", "SettingDesign.png"};
    for (int tab = 0; tab < 2; ++tab) {
      d.add(once("tab " + std::to_string(tab), [tab] { SettingScene::getInstance()->changeTab(tab); }));
      d.add(Driver::frames("the tab shows", 4));
      d.add(picture(shots + tabs[tab]));
    }
    for (Step& s : closeSettings()) d.add(std::move(s));
    d.add(once("the badge calendar", [] {
      MessageWatch::leaveCalendars = true;
      BadgeCalendarScene* calendar = BadgeCalendarScene::createLayer("PopupBadgeCalendar.ccbi");
      ASSERT_NE(calendar, nullptr);
      MyHelpers::addPopupLayer(engine::Runtime::instance().runningScene(), calendar);
      calendar->onLoad();
    }));
    d.add(Driver::frames("it slides in", kSlideFrames));
    d.add(picture(shots + "BadgeCalendar.png"));
    d.add(once("it closes", [] {
      auto* calendar = dynamic_cast<BadgeCalendarScene*>(MyHelpers::frontPopup());
      ASSERT_NE(calendar, nullptr);
      calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
    }));
    d.add(Driver::frames("it slides out", kSlideFrames));
    for (Step& s : pushedScreen(
             "the help screen", [] { return HelpScene::createScene("", true); }, shots + "Help.png")) {
      d.add(std::move(s));
    }
    for (Step& s : pushedScreen(
             "the information screen", [] { return InfoScene::createScene(true); }, shots + "Info.png")) {
      d.add(std::move(s));
    }
    // The campaign tab leaves the popup for the campaign screen in place of the play screen.
    for (Step& s : openSettings()) d.add(std::move(s));
    d.add(once("the campaign tab", [] { SettingScene::getInstance()->changeTab(2); }));
    d.add({"the campaign screen shows",
           [](host::HostFrame&) { return SettingScene::getInstance() == nullptr; }});
    d.add(Driver::frames("its entrance", kSlideFrames));
    d.add(picture(shots + "SettingCampaign.png"));
  }));
}

INSTANTIATE_TEST_SUITE_P(Languages, ParamsScreensEndToEndTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace host_e2e

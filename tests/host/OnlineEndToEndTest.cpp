// The online services in whole-app host runs against the local service's own routes on loopback: a
// new player registers with a nickname, a country and a picture, clears a deal, the time goes to the
// deal's ranking and comes back on the result screen, the deal's panels show its players and leaders,
// a replay is fetched and played; then the same player without the service, or with the service
// answering errors or garbage, plays on and nothing is posted twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/controller/GameLogic.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/MyUserDefault.h"
#include "Classes/foundation/PopupMenu.h"
#include "Classes/menus/DealInfoScene.h"
#include "Classes/menus/ErrorScene.h"
#include "Classes/menus/MessageScene.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/menus/ToastDealInfo.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "Classes/screens/SelectDealScene.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/TextField.h"
#include "fixtures/LocalService.h"
#include "host/EndToEnd.h"
#include "service/LocalService.h"
#include "support/TempFolder.h"

namespace host_e2e {
namespace {

// The offline test spells this number out again in the settings key "game.clearCount.5", so a
// change here has to reach that key too.
constexpr int kKind = 5;
constexpr int kFinger = 3000;
constexpr const char* kNickname = "Kanata";
// Past a popup's slide-in or a screen's entrance, in 25 ms frames.
constexpr long kEntranceFrames = 20;

// What the parent keeps between the runs: the service's database and the player's writable folder.
struct Folders {
  // Declared in the test body, so the folder outlives the runs that use it. That is how a later
  // run finds the registration, stored times and clear counts of an earlier one.
  engine::testsupport::TempFolder temp{"host-online"};
  std::string database() const { return temp.file("service.sqlite"); }
  std::string writable() const { return temp.file("writable"); }
  std::string settings() const { return temp.file("settings.json"); }
};

// The example settings with every root at `root`, written where the run reads them.
std::string writeSettings(const std::string& root, const std::string& file) {
  // The copy starts from the same example file the Service constructor reads its access keys from,
  // so the app and the service hold matching keys without the test naming them.
  std::ifstream in(fixtures::ScopedLocalService::exampleSettingsPath());
  std::ostringstream all;
  all << in.rdbuf();
  std::string settings = all.str();
  const std::string from = "http://127.0.0.1:8089";
  // The search goes on behind the text just put in, not at its start. If the service happened to
  // get port 8089, `root` would equal `from`, and searching from `at` again would find the same
  // place for ever.
  for (size_t at = settings.find(from); at != std::string::npos; at = settings.find(from, at + root.size()))
    settings.replace(at, from.size(), root);
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The file
  // is complete before the caller starts the app on it.
  std::ofstream(file) << settings;
  return file;
}

// The local service with its own routes, the packaged deals' solutions loaded, on the kept database.
class Service {
 public:
  explicit Service(const Folders& folders) : mFolders(folders) {
    const std::string example = fixtures::ScopedLocalService::exampleSettingsPath();
    mLocal.setAccessKey(service::LocalService::readAccessKey(example));
    mLocal.setRankingAccessKey(service::LocalService::readSettingsKey(example, "rankingAccessKey"));
    mLocal.setDealSolutionsSource(DEAL_SOLUTIONS_DB);
  }
  // The settings are written last because their roots contain the port, which is known only after
  // the service has started. A new Service begins with mPort 0 and may get another port, so each
  // run needs this call, or offline(), before the app starts.
  bool start() {
    if (mLocal.start(mPort, mFolders.database()) == 0) return false;
    mPort = mLocal.port();
    writeSettings(mLocal.baseUrl(), mFolders.settings());
    return true;
  }
  /// Settings whose roots name a loopback port where nothing listens.
  void offline() {
    writeSettings("http://127.0.0.1:" + std::to_string(fixtures::closedPort()), mFolders.settings());
  }
  service::LocalService& get() { return mLocal; }
  // For queries whose first column is an integer; std::get throws on another type. A failed query
  // or an empty result gives -1, which no COUNT(*) can return, so a comparison with 0 cannot pass
  // by mistake.
  long long count(const std::string& sql) {
    std::vector<service::SqlRow> rows;
    if (!mLocal.db().run(sql, {}, &rows) || rows.empty()) return -1;
    return std::get<long long>(rows[0][0]);
  }
  // Returns the first column of the first row. Failures come back as readable placeholders, so a
  // comparison fails with a message that tells "no row" from "a value of another type".
  std::string text(const std::string& sql) {
    std::vector<service::SqlRow> rows;
    if (!mLocal.db().run(sql, {}, &rows) || rows.empty()) return "<none>";
    const auto* value = std::get_if<std::string>(&rows[0][0]);
    return value != nullptr ? *value : "<not text>";
  }

 private:
  const Folders& mFolders;
  service::LocalService mLocal;
  int mPort = 0;
};

// A missing label becomes a text no screen shows. Steps that poll for a value simply keep waiting,
// and a failed comparison prints the reason instead of crashing on null.
std::string labelText(engine::TextLabel* label) {
  return label != nullptr ? label->getText() : "<no label>";
}

// A ranking row's nickname (its label tagged 2).
std::string rowNickname(engine::Node* row) {
  // A missing child or one that is not a text label leaves the cast null, so it ends as "<no
  // label>", while a missing row gives "<no row>".
  return row != nullptr ? labelText(dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(row, 2)))
                        : "<no row>";
}

// A ranking row's time (its label tagged 3).
std::string rowTime(engine::Node* row) {
  return row != nullptr ? labelText(dynamic_cast<engine::TextLabel*>(MyHelpers::findByTag(row, 3)))
                        : "<no row>";
}

// The best time of the deal stored in the deal database, in hundredths.
int storedBestTime(int dealId) {
  return DatabaseManager::getInstance()->selectHighscore(kKind, dealId, nullptr);
}

// Hundredths of a shown "mm:ss.hh" time; -1 when it is no time.
int shownHundredths(const std::string& text) {
  int minutes = 0, seconds = 0, hundredths = 0;
  if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) return -1;
  return (minutes * 60 + seconds) * 100 + hundredths;
}

// The steps a player takes in the nickname popup before OK, played while it is open; the driver's
// own first-run handling presses OK at the first frame it sees the popup, so it is held back until
// these are done.
class NicknameHands {
 public:
  void add(Step s) { mSteps.push_back(std::move(s)); }
  // Returns true when it has used the frame, which keeps the driver's own handler from seeing it.
  // It returns false while the popup is not open and after the last step, and from then on the
  // driver can press OK. If the popup closes early, the remaining steps stay undone and finished()
  // stays false.
  bool frame(host::HostFrame& f) {
    if (mNext >= mSteps.size() || NicknameScene::getInstance() == nullptr) return false;
    // A reply takes real time while frames run as fast as the host can. Waiting here, for at most
    // 200 ms a frame, keeps a step from using up its frame budget before the answer can arrive.
    if (engine::HttpService::instance().pendingCount() > 0)
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(200));
    // The step is copied anew on each frame, so a change to a value held inside its closure is
    // lost. A step that counts frames must keep the count behind a pointer, as startPopupsClosed()
    // does with its shared_ptr.
    const Step step = mSteps[mNext];
    if (step.done(f)) {
      ++mNext;
      mFrames = 0;
    } else if (++mFrames > step.budget) {
      ADD_FAILURE() << "nickname step \"" << step.name << "\" did not finish";
      // Gives up the remaining steps so the driver can go on. finished() is then true, and the
      // failure recorded above is what marks the test as failed.
      mNext = mSteps.size();
    }
    return true;
  }
  bool finished() const { return mNext == mSteps.size(); }

 private:
  std::vector<Step> mSteps;
  std::size_t mNext = 0;
  long mFrames = 0;
};

// The preset picture with the tag in the popup's strip.
engine::Sprite* presetSprite(engine::Node* node, int tag) {
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node);
      sprite != nullptr && node->getTag() == tag &&
      sprite->getSpriteFrameName() == NicknameScene::presetFrameName(tag))
    return sprite;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Sprite* found = presetSprite(child, tag)) return found;
  }
  return nullptr;
}

// Depth-first search for the first list in the tree, or null if none is open. The start node must
// not be null, since its children are read when it is not a list itself.
PopupMenu* openList(engine::Node* node) {
  if (auto* list = dynamic_cast<PopupMenu*>(node)) return list;
  for (engine::Node* child : node->getChildren()) {
    if (PopupMenu* found = openList(child)) return found;
  }
  return nullptr;
}

// The steps leave a name, a country and a preset chosen, but do not press OK; that is left to the
// driver once NicknameHands lets frames through. The registration step of the online run later
// compares the service's user row with these same choices.
void addNicknameSteps(NicknameHands& hands, const std::string& shots) {
  hands.add({"the nickname popup has slid in", [](host::HostFrame&) {
               NicknameScene* popup = NicknameScene::getInstance();
               // Both conditions are needed: the popup may be in front while still sliding, or
               // standing still with something else laid over it.
               return popup->getNumberOfRunningActions() == 0 && MyHelpers::frontPopup() == popup;
             }});
  hands.add(Driver::frames("past its body's entrance", kEntranceFrames));
  // The host has no keyboard: the name goes into the field as the keyboard would leave it.
  hands.add(
      once("the nickname is typed", [] { NicknameScene::getInstance()->mEditBox->setText(kNickname); }));
  hands.add(once("the country list opens", [] {
    NicknameScene::getInstance()->onClickCountry(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  // Returning false while the list is not there makes the step wait for it. Index 2 is the third
  // entry, and the later checks compare with getLangCodeList()[2], so the two indexes must change
  // together.
  hands.add({"the third country is chosen", [](host::HostFrame&) {
               PopupMenu* list = openList(engine::Runtime::instance().runningScene());
               if (list == nullptr) return false;
               list->callback(2);
               list->close();
               return true;
             }});
  // A tap is several steps, so they are added one by one. The sprite is looked up inside the
  // lambda, when the step runs, because the popup does not exist yet while the steps are being
  // built.
  for (Step& s : tapAt(
           "the second preset picture is tapped",
           [] {
             engine::Sprite* preset = presetSprite(NicknameScene::getInstance(), 1);
             EXPECT_NE(preset, nullptr) << "preset picture 04 in the strip";
             return centreOf(preset);
           },
           kFinger))
    hands.add(std::move(s));
  // Asked after the preset was tapped on purpose: the checks that follow show that an album
  // without a photo neither replaces the chosen preset nor leaves a picked path behind.
  hands.add(once("the album is asked for a photo", [] {
    NicknameScene::getInstance()->onClickAlbum(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  hands.add(Driver::frames("the desktop has no album: its answer comes back", 20));
  hands.add({"the picture, the name and the country as chosen", [](host::HostFrame&) {
               NicknameScene* popup = NicknameScene::getInstance();
               EXPECT_EQ(popup->mSelectedImage, 1) << "the tapped preset stays chosen";
               EXPECT_TRUE(popup->mPickedImagePath.empty());
               EXPECT_EQ(popup->mCountry, MyHelpers::getLangCodeList()[2]);
               EXPECT_EQ(labelText(popup->countryLabel), popup->mCountry);
               EXPECT_EQ(popup->mEditBox->getText(), kNickname);
               return true;
             }});
  // 100 frames of 25 ms are 2.5 seconds, waited so that the toast is not in the picture taken
  // next.
  hands.add(Driver::frames("the toast of the album goes", 100));
  // Without a pictures folder the step gets an empty path rather than a bare file name, which
  // would point into the working directory.
  hands.add(picture(shots.empty() ? "" : shots + "PopupNickname.png"));
}

// What the run saw of the deal it cleared.
struct Cleared {
  int dealId = -1;
  int dealIndex = -1;
  std::vector<AutoPlayManager::PlayItem> moves;
};

// Null when no play screen is up or its logic is of another type. The steps that call through the
// result directly come after a step that has waited for a playing game.
Solitaire::GameLogic* playingLogic() {
  PlayScene* play = playingScreen();
  return play != nullptr ? dynamic_cast<Solitaire::GameLogic*>(play->mGameLogic) : nullptr;
}

// From a settled new deal: its stored solution played by touches at the cards, to the result screen.
void addPlaySteps(Driver& driver, const std::shared_ptr<Cleared>& deal, const std::string& what) {
  driver.add({what + ": the deal settles", [&driver, deal](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                // The check on `cleared` keeps a table that has just been won, and is also at
                // rest, from being taken for the new deal.
                if (game == nullptr || !tableSettled(*game) || game->cleared) return false;
                // The app may have picked the deal itself, so its id and index are read from the
                // play screen now, and the solution is looked up by that id.
                deal->dealId = PlayScene::dealId;
                deal->dealIndex = PlayScene::dealIndex;
                AutoPlayManager list;
                EXPECT_TRUE(list.load(storedSolution(kKind, deal->dealId))) << "deal " << deal->dealId;
                deal->moves = list.playItems;
                std::vector<Step> moves;
                for (std::size_t i = 0; i < deal->moves.size(); ++i) {
                  for (Step& s : touchesFor(deal->moves[i], "move " + std::to_string(i + 1)))
                    moves.push_back(std::move(s));
                }
                // The touches depend on the deal, which is unknown when the driver is filled. They
                // are therefore handed over from inside the running step, ahead of the wait for
                // the result screen.
                driver.then(std::move(moves));
                return true;
              }});
  // The budget of 800 frames is 20 seconds at 25 ms a frame, room for the clear's own animation
  // before the result screen appears.
  driver.add({what + ": the result screen follows the clear",
              [](host::HostFrame&) { return resultScreen() != nullptr; }, 800});
  driver.add(Driver::frames(what + ": the result screen's entrance", 40));
}

// The service's news message, the day's badge calendar or a network error come once the game is up:
// the player closes each with the back key, until a deal plays.
Step startPopupsClosed() {
  // One counter serves both waits below and is set back to 0 after each action. It sits behind a
  // shared_ptr so that copies of the step go on counting in the same place.
  auto quiet = std::make_shared<int>(0);
  return {"the popups of the start are closed",
          [quiet](host::HostFrame& f) {
            Pyramid* game = playingPyramid();
            engine::Layer* front = MyHelpers::frontPopup();
            if (front == nullptr) {
              // With a game and no popup, the step ends as soon as the table is at rest; nothing
              // is counted or started in this case.
              if (game != nullptr) return tableSettled(*game);
              // The guidance's hand holds the first deal back: a new deal is started as the play
              // menu's new-game would.
              if (++*quiet < 2 * kEntranceFrames) return false;
              *quiet = 0;
              // The third argument is the deal's index where a certain deal is wanted, as in the
              // restarts further down; -1 names none. Because the counter was reset, another start
              // is tried only after 40 more frames, one second, without a game.
              PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kKind, -1, -1, false, false);
              return false;
            }
            // The counter moves only while the popup is at rest, since the left side is tested
            // first. After a back key it starts from 0, so the next popup gets 20 still frames,
            // half a second, before it is closed in turn.
            if (front->getNumberOfRunningActions() > 0 || ++*quiet < kEntranceFrames) return false;
            *quiet = 0;
            f.play(host::HostEvent{host::HostEvent::Kind::Back, f.elapsed(), {}, {}, 0, ""});
            return false;
          },
          1200};
}

// The first start's guidance: the first kind chosen, then the start's popups closed until a deal
// plays.
void addFirstRunSteps(Driver& driver) {
  driver.add({"the splash hands over to the top screen", [](host::HostFrame&) { return topScreenRuns(); }});
  for (Step& s : chooseKindInFirstRun(0)) driver.add(std::move(s));
  driver.add(startPopupsClosed());
}

// The service is captured by reference and asked from inside the steps, so it must live until
// driver.run() returns. Steps that wait for an answer return false until the awaited value shows,
// and only then check the rest; a value that never comes ends as a step over its budget.
void addOnlineRunSteps(Driver& driver, Service& service, const std::shared_ptr<Cleared>& deal,
                       const std::string& shots) {
  auto shot = [&shots](const std::string& name) { return picture(shots.empty() ? "" : shots + name); };
  addFirstRunSteps(driver);
  // Needs no waiting of its own: the step before it ends only when a deal plays. The queries name
  // no user because the count has just shown that there is a single row.
  driver.add({"registered as the service issued", [&service](host::HostFrame&) {
                const std::string id = GameUser::getInstance()->userId;
                EXPECT_FALSE(id.empty());
                EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 1);
                EXPECT_EQ(service.text("SELECT user_id FROM users"), id);
                EXPECT_EQ(service.text("SELECT nickname FROM users"), kNickname);
                EXPECT_EQ(service.text("SELECT country FROM users"), MyHelpers::getLangCodeList()[2]);
                EXPECT_TRUE(std::filesystem::exists(MyHelpers::getWritablePath() + "user.png"))
                    << "the chosen preset rendered for the upload";
                return true;
              }});
  addPlaySteps(driver, deal, "the first deal");
  driver.add({"the result shows the place among the ranked and the leader",
              [&service](host::HostFrame&) {
                PlayResultScene* screen = resultScreen();
                // The ranking's panel becomes visible only with the service's answer, so its
                // visibility is what the step waits for, up to 200 frames or 5 seconds.
                if (screen == nullptr || !screen->rankingBack->isVisible()) return false;
                // The numbers on this screen are sprites, not labels, so they are read back from
                // frame names with the given prefix. The database is new and holds one player,
                // which makes the place 1 of 1 and this clear the leader.
                EXPECT_EQ(shownDigits(screen->mRankSprites, "text2_l_"), "1");
                EXPECT_EQ(shownDigits(screen->mCountSprites, "textp_s_"), "/1");
                EXPECT_EQ(shownDigits(screen->mLeaderSprites[0], "text2_l_"),
                          PlayResultScene::formatClearTime(screen->mClearTime))
                    << "the leader is this clear";
                EXPECT_EQ(service.count("SELECT COUNT(*) FROM ranking_posts"), 1)
                    << "the clear time posted once";
                return true;
              },
              200});
  driver.add(shot("ResultRanking.png"));
  driver.add(once("the deal chooser from the result", [] { AppliTopScene::toSolitaireDealList(kKind); }));
  driver.add(
      {"the chooser's panel shows the deal's players, clear rate and leader", [deal](host::HostFrame&) {
         SelectDealScene* chooser = SelectDealScene::sCurrentScene;
         if (chooser == nullptr || !chooser->isRunning()) return false;
         // The count and the leader's row are both awaited, since they need not arrive together.
         // One player who cleared gives "1/1", and from that the 100% checked below.
         if (labelText(chooser->playCountLabel) != "1/1" || rowNickname(chooser->rankingFirst) != kNickname)
           return false;
         EXPECT_EQ(labelText(chooser->clearedPercentageLabel), "100%");
         EXPECT_GT(storedBestTime(deal->dealId), 0) << "the clear's time is stored";
         // The stored best is cut to hundredths, the ranking rounds them.
         EXPECT_NEAR(shownHundredths(rowTime(chooser->rankingMyScore)), storedBestTime(deal->dealId), 1)
             << "the best time";
         // The index counts from 0 and the label from 1: index 41 is shown as "#0042".
         EXPECT_EQ(labelText(chooser->dealIdLabel), MyHelpers::formatString("#%04d", deal->dealIndex + 1));
         return true;
       }});
  driver.add(Driver::frames("the chooser's entrance", 50));
  driver.add(shot("SelectDealPanel.png"));
  driver.add(once("the deal is started again", [deal] {
    PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kKind, deal->dealIndex, -1, false, false);
  }));
  driver.add({"the deal plays again", [](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                // A popup over the table would take the next steps' input, so the game counts as
                // playing only when none is in front.
                return game != nullptr && tableSettled(*game) && MyHelpers::frontPopup() == nullptr;
              }});
  // Started from the chooser, which has just shown the deal, the deal comes without its toast; the
  // toast is shown as at any other deal's start.
  driver.add(once("the deal's toast", [] {
    PlayScene::needDealInfo = true;
    playingLogic()->toastDealInfo();
  }));
  driver.add(
      {"the deal's toast shows its statistics", [](host::HostFrame&) {
         ToastDealInfo* toast = ToastDealInfo::sCurrentScene;
         if (toast == nullptr || toast->playCountLabel == nullptr || !toast->playCountLabel->isVisible())
           return false;
         // Still "1/1" although the deal has been started a second time: the new start, not yet
         // cleared, is not expected to change the numbers.
         if (labelText(toast->playCountLabel) != "1/1") return false;
         EXPECT_EQ(labelText(toast->clearedPercentageLabel), "100%");
         EXPECT_EQ(labelText(toast->dealIdLabel), MyHelpers::formatString("#%04d", PlayScene::dealIndex + 1));
         return true;
       }});
  driver.add(shot("ToastDealInfo.png"));
  driver.add(once("the deal information from the play menu", [] { playingLogic()->onOtherMenu(0); }));
  driver.add(
      {"the popup shows the deal's players, clear rate, best time and leader", [deal](host::HostFrame&) {
         DealInfoScene* info = DealInfoScene::sCurrentScene;
         // sCurrentScene is set before the popup has come to rest, so its actions are awaited too.
         // The texts are then polled as in the chooser.
         if (info == nullptr || info->getNumberOfRunningActions() > 0) return false;
         if (labelText(info->playCountLabel) != "1/1" || rowNickname(info->rankingFirst) != kNickname)
           return false;
         EXPECT_EQ(labelText(info->clearedPercentageLabel), "100%");
         // The stored best is cut to hundredths, the ranking rounds them.
         EXPECT_NEAR(shownHundredths(rowTime(info->rankingMyScore)), storedBestTime(deal->dealId), 1)
             << "the best time";
         EXPECT_EQ(labelText(info->dealIdLabel), MyHelpers::formatString("#%04d", deal->dealIndex + 1));
         // "1." in English, "1位" in Japanese.
         EXPECT_EQ(labelText(info->rankingMyScoreRankLabel).rfind('1', 0), 0u) << "the player's place";
         return true;
       }});
  driver.add(Driver::frames("the popup's entrance", kEntranceFrames));
  driver.add(shot("PopupDealInfo.png"));
  driver.add(once("the replay is asked for", [] {
    DealInfoScene::sCurrentScene->onClickAutoPlay(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  driver.add({"the fetched replay plays the deal to a clear",
              [deal](host::HostFrame&) {
                PlayScene* play = PlayScene::getCurrentScene();
                auto* game = play != nullptr && play->mGameLogic != nullptr
                                 ? dynamic_cast<Pyramid*>(play->mGameLogic->mCardGame)
                                 : nullptr;
                // autoPlayMode tells the replay from the player's own game on the same deal. The
                // replay runs at its own pace to the end, so the budget is 4000 frames, or 100
                // seconds.
                if (game == nullptr || !game->autoPlayMode || !game->cleared) return false;
                EXPECT_EQ(PlayScene::dealIndex, deal->dealIndex);
                return true;
              },
              4000});
}

// The parameter is the language code the app is started with; it also names the pictures folder,
// so the two languages do not overwrite each other's pictures.
class OnlineEndToEndTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OnlineEndToEndTest, ANewPlayerRegistersClearsADealSeesItsRankingAndPanelsAndWatchesItsReplay) {
  const std::string language = GetParam();
  const std::string shots = picturesFolder("online_" + language);
  Folders folders;
  std::string userId;
  // Each run has its own process, so singletons such as GameUser start empty and must load what
  // the previous run left in the folders. Without that, the second run would prove nothing about
  // stored data.
  EXPECT_TRUE(inOwnProcess([&] {
    Service service(folders);
    // ASSERT_TRUE returns from the lambda, not from the test, so a service that fails to start
    // ends this run but not the following one.
    ASSERT_TRUE(service.start());
    auto hands = std::make_shared<NicknameHands>();
    addNicknameSteps(*hands, shots);
    Driver driver;
    auto deal = std::make_shared<Cleared>();
    addOnlineRunSteps(driver, service, deal, shots);
    const bool done =
        driver.run(folders.writable(), language, engine::Size(640, 1136), [&](host::HostOptions& o) {
          o.settingsFile = folders.settings();
          // The driver's handler is copied before it is replaced; calling o.eachFrame from inside
          // the new one would call itself. The || stops at a true from the hands, so the driver
          // does not see a frame they have used and cannot press OK too early.
          auto inner = o.eachFrame;
          o.eachFrame = [inner, hands](host::HostFrame& f) { return hands->frame(f) || inner(f); };
        });
    EXPECT_TRUE(done);
    // Catches a popup that never opened or closed before its steps were through, which the
    // driver's own result would not show.
    EXPECT_TRUE(hands->finished()) << "the nickname popup's steps";
    // Shows that the deal was cleared through touches at the cards and not by calls into the game.
    EXPECT_GT(driver.report().touches, 0);
  })) << "the first run";

  // The second start on the same folder: the stored id, no registration.
  EXPECT_TRUE(inOwnProcess([&] {
    Service service(folders);
    ASSERT_TRUE(service.start());
    // Read from the database before the app starts, so it is the id issued in the first run and
    // not one this run could have written.
    const std::string before = service.text("SELECT user_id FROM users");
    Driver driver;
    driver.add({"the registered player's game starts at once", [&](host::HostFrame&) {
                  if (playingPyramid() == nullptr) return false;
                  EXPECT_EQ(GameUser::getInstance()->userId, before);
                  EXPECT_EQ(NicknameScene::getInstance(), nullptr);
                  return true;
                }});
    EXPECT_TRUE(driver.run(folders.writable(), language, engine::Size(640, 1136),
                           [&](host::HostOptions& o) { o.settingsFile = folders.settings(); }));
    EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 1) << "no second registration";
  })) << "the second run";
}

// The error popup in front of the running scene (laid over it, not queued), or null.
ErrorScene* errorPopup(engine::Node* node) {
  if (auto* error = dynamic_cast<ErrorScene*>(node)) return error;
  for (engine::Node* child : node->getChildren()) {
    if (ErrorScene* found = errorPopup(child)) return found;
  }
  return nullptr;
}

// The path of the deal's ranking board for the registered player, as the result screen asks it.
std::string rankingPath(int dealId) {
  const int board = Constant::RANKING::getLeaderBoardId(Constant::GAME_ID_SOLITAIRE, kKind, -1);
  const int key = Constant::RANKING::getLeaderBoardKey(Constant::GAME_ID_SOLITAIRE, kKind, dealId, -1);
  const std::string url = GameUser::getInstance()->rankingUrl(board, key);
  return url.substr(Constant::RANKING::BASE_URL.size());
}

// A registration refused with 500 shows the error popup over the nickname popup, which stays for
// another try; the service's answers then turn to garbage and errors while a deal is cleared.
void addRefusedRegistrationSteps(NicknameHands& hands, Service& service) {
  hands.add({"the nickname popup has slid in", [](host::HostFrame&) {
               NicknameScene* popup = NicknameScene::getInstance();
               return popup->getNumberOfRunningActions() == 0 && MyHelpers::frontPopup() == popup;
             }});
  hands.add(once("OK with the service refusing", [] {
    NicknameScene::getInstance()->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  hands.add({"the error popup shows and nothing is registered", [&service](host::HostFrame&) {
               if (errorPopup(engine::Runtime::instance().runningScene()) == nullptr) return false;
               EXPECT_TRUE(GameUser::getInstance()->userId.empty());
               EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 0);
               return true;
             }});
  hands.add(once("the service answers again; the error is closed", [&service] {
    // The scripted 500 must be gone before the hands finish: the driver's next OK has to reach the
    // service's own registration route.
    service.get().clearScriptedReplies();
    errorPopup(engine::Runtime::instance().runningScene())
        ->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  hands.add(Driver::frames("the error popup goes", kEntranceFrames));
  // If the popup had closed with the error, this step would not run at all, and the finished()
  // check after the run would report it.
  hands.add({"the nickname popup is still there for another try", [](host::HostFrame&) {
               EXPECT_EQ(errorPopup(engine::Runtime::instance().runningScene()), nullptr);
               EXPECT_NE(NicknameScene::getInstance(), nullptr);
               return true;
             }});
}

void addBadAnswersSteps(Driver& driver, Service& service, const std::shared_ptr<Cleared>& deal) {
  addFirstRunSteps(driver);
  // The bad answers are set only now because the ranking's path contains the deal and the user,
  // and both exist only once a registered player has a deal on the table. They cover three kinds
  // of failure: JSON that breaks off, an error status, and a page that is not JSON under status
  // 200.
  driver.add({"registered at the second try; the answers turn bad", [&service](host::HostFrame&) {
                if (playingPyramid() == nullptr) return false;
                EXPECT_FALSE(GameUser::getInstance()->userId.empty());
                EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 1);
                service.get().scriptReply(rankingPath(PlayScene::dealId), 200, "{\"rankings\": [ garbage");
                service.get().scriptReply(Constant::WAPI::WAPI_GET_GAME_DATA, 500, "{}");
                service.get().scriptReply(Constant::WAPI::WAPI_GET_DEAL_DATA, 200, "<html>not json</html>",
                                          0.0, "text/html");
                return true;
              }});
  addPlaySteps(driver, deal, "a deal with bad answers");
  // That something does not appear cannot be waited for, so a fixed 60 frames, 1.5 seconds, pass
  // before the ranking is checked to be absent.
  driver.add(Driver::frames("the ranking's answer has come", 60));
  driver.add({"the result stands without its ranking; nothing was stored", [&service](host::HostFrame&) {
                PlayResultScene* screen = resultScreen();
                EXPECT_NE(screen, nullptr);
                if (screen != nullptr) {
                  EXPECT_FALSE(screen->rankingBack->isVisible());
                }
                // The scripted reply stands in for the service's own ranking route, so the clear
                // leaves no row behind. The last run of the test builds on this zero.
                EXPECT_EQ(service.count("SELECT COUNT(*) FROM ranking_posts"), 0);
                return true;
              }});
  driver.add(once("the deal chooser from the result", [] { AppliTopScene::toSolitaireDealList(kKind); }));
  driver.add({"the chooser opens without the deal's statistics", [](host::HostFrame&) {
                SelectDealScene* chooser = SelectDealScene::sCurrentScene;
                return chooser != nullptr && chooser->isRunning();
              }});
  driver.add(Driver::frames("the chooser's requests are answered", 60));
  driver.add(once("the deal is started again", [deal] {
    PlayScene::playGame(Constant::GAME_ID_SOLITAIRE, kKind, deal->dealIndex, -1, false, false);
  }));
  driver.add({"the deal plays again", [](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                return game != nullptr && tableSettled(*game) && MyHelpers::frontPopup() == nullptr;
              }});
  driver.add(once("the deal information from the play menu", [] { playingLogic()->onOtherMenu(0); }));
  driver.add({"the popup opens", [](host::HostFrame&) {
                DealInfoScene* info = DealInfoScene::sCurrentScene;
                return info != nullptr && info->getNumberOfRunningActions() == 0;
              }});
  driver.add(Driver::frames("its requests are answered", 60));
  driver.add(once("the replay is asked for", [] {
    DealInfoScene::sCurrentScene->onClickAutoPlay(nullptr, engine::ButtonEvent::TouchUpInside);
  }));
  driver.add(Driver::frames("the replay's answer has come", 80));
  driver.add({"no replay: the game is as it was and plays on", [deal](host::HostFrame&) {
                Pyramid* game = playingPyramid();
                // The deal information popup must have gone as well, so that the touches of the
                // next play reach the cards.
                if (game == nullptr || MyHelpers::frontPopup() != nullptr) return false;
                EXPECT_FALSE(game->autoPlayMode);
                EXPECT_EQ(PlayScene::dealIndex, deal->dealIndex);
                return true;
              }});
  // Clearing the same deal by touch shows that the refused replay left the game playable. It is
  // also the second clear of this run, which the next run's clear count relies on.
  addPlaySteps(driver, deal, "the deal again");
}

// Three runs in a fixed order on the same folders: bad answers, no service, service back. Each
// relies on the counts left by the one before, so a clear or a post added to one run changes the
// numbers expected in the next.
TEST(OfflineEndToEndTest, ErrorsAndNoServiceLeavePlayGoingAndNothingIsPostedTwice) {
  Folders folders;
  EXPECT_TRUE(inOwnProcess([&] {
    Service service(folders);
    ASSERT_TRUE(service.start());
    // Scripted before the app starts, so that the first registration already meets it.
    service.get().scriptReply(Constant::WAPI::WAPI_REG_USER, 500, "{}");
    auto hands = std::make_shared<NicknameHands>();
    addRefusedRegistrationSteps(*hands, service);
    Driver driver;
    auto deal = std::make_shared<Cleared>();
    addBadAnswersSteps(driver, service, deal);
    EXPECT_TRUE(driver.run(folders.writable(), "en", engine::Size(640, 1136), [&](host::HostOptions& o) {
      o.settingsFile = folders.settings();
      auto inner = o.eachFrame;
      o.eachFrame = [inner, hands](host::HostFrame& f) { return hands->frame(f) || inner(f); };
    }));
    EXPECT_TRUE(hands->finished());
  })) << "the run with bad answers";

  // No service at all: the registered player's game starts, clears and shows its result.
  EXPECT_TRUE(inOwnProcess([&] {
    Service service(folders);
    // The Service is built only to write the settings and is never started, so requests go to a
    // port where nothing listens.
    service.offline();
    Driver driver;
    auto deal = std::make_shared<Cleared>();
    // No first-run steps here: the player registered in the run before, so the app goes to the
    // game without a nickname popup.
    driver.add(startPopupsClosed());
    addPlaySteps(driver, deal, "a deal without the service");
    driver.add(Driver::frames("the requests fail", 40));
    driver.add({"the result stands without its ranking; the clears are all kept", [](host::HostFrame&) {
                  PlayResultScene* screen = resultScreen();
                  EXPECT_NE(screen, nullptr);
                  if (screen != nullptr) {
                    EXPECT_FALSE(screen->rankingBack->isVisible());
                  }
                  // Two clears in the run with bad answers and one here make 3. The default of -1
                  // would show a missing key instead of passing it off as zero clears.
                  EXPECT_EQ(MyUserDefault::getInstance()->getIntegerForKey("game.clearCount.5", -1), 3);
                  return true;
                }});
    EXPECT_TRUE(driver.run(folders.writable(), "en", engine::Size(640, 1136),
                           [&](host::HostOptions& o) { o.settingsFile = folders.settings(); }));
  })) << "the run without the service";

  // The service back: nothing of the failed runs arrives late or twice; the next clear posts once.
  EXPECT_TRUE(inOwnProcess([&] {
    Service service(folders);
    ASSERT_TRUE(service.start());
    EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 1);
    Driver driver;
    auto deal = std::make_shared<Cleared>();
    driver.add(startPopupsClosed());
    addPlaySteps(driver, deal, "a deal with the service back");
    driver.add({"the time is posted once", [&service](host::HostFrame&) {
                  PlayResultScene* screen = resultScreen();
                  if (screen == nullptr || !screen->rankingBack->isVisible()) return false;
                  // Neither earlier run left a row, so exactly 1 means that this clear was posted
                  // and that the three earlier ones were not sent along with it.
                  EXPECT_EQ(service.count("SELECT COUNT(*) FROM ranking_posts"), 1);
                  return true;
                }});
    EXPECT_TRUE(driver.run(folders.writable(), "en", engine::Size(640, 1136),
                           [&](host::HostOptions& o) { o.settingsFile = folders.settings(); }));
    EXPECT_EQ(service.count("SELECT COUNT(*) FROM users"), 1) << "no second registration";
    // Counted again after the app has ended, to catch a post made between the step above and the
    // shutdown.
    EXPECT_EQ(service.count("SELECT COUNT(*) FROM ranking_posts"), 1);
  })) << "the run with the service back";
}

// The second argument turns the parameter into the test's name suffix. GoogleTest accepts only
// letters, digits and underscores there, so a code with a hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Languages, OnlineEndToEndTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace host_e2e

// The in-process driver of whole-app host runs, and what its steps read off the screens.
#include "host/EndToEnd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "Classes/cardgame/CardGame.h"
#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/TCard.h"
#include "Classes/controller/GameLogicBase.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/PopupMenuCCB.h"
#include "Classes/menus/BadgeCalendarScene.h"
#include "Classes/menus/MessageScene.h"
#include "Classes/menus/NicknameScene.h"
#include "Classes/menus/SettingScene.h"
#include "Classes/menus/TutorialScene.h"
#include "Classes/player/GameUser.h"
#include "Classes/rules/Pyramid.h"
#include "Classes/screens/AppliTopScene.h"
#include "Classes/screens/PlayResultScene.h"
#include "Classes/screens/PlayScene.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/PushButton.h"
#include "fixtures/FirstRunReplies.h"
#include "fixtures/ScriptedService.h"
#include "tools/dealdb/common/DealDatabase.h"

namespace host_e2e {

namespace {
// The finger that taps through the tutorial: apart from the moves' finger, the script's and the mouse's.
constexpr int kTutorialFinger = 1001;
// The play menu's button of a random deal of the kind in play.
constexpr int kRandomDealTag = 1;
// The start dialog's buttons, and the finger that taps them.
constexpr int kStartAfreshTag = 1;
constexpr int kRestoreTag = 2;
constexpr int kStartDialogFinger = 1002;

// A push button of the popup with the tag, titled as the player reads the key in their language.
bool buttonTitled(engine::Node* popup, int tag, const char* key) {
  // The tag alone does not tell popups apart: 1 is also the play menu's random deal. The visible
  // title decides, and a missing node fails the cast and gives false.
  auto* button = dynamic_cast<engine::PushButton*>(MyHelpers::findByTag(popup, tag));
  return button != nullptr && button->isVisible() && button->getTitle() == LocalizedString(key);
}
}  // namespace

// Recognises the dialog by both of its buttons, and returns it only when it and its children have
// stopped moving, so that a button centre taken from it still holds when the tap lands. With no
// popup in front the cast gives null and so does this.
PopupMenuCCB* startDialogShown() {
  auto* dialog = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
  if (dialog == nullptr || !stillTree(dialog)) return nullptr;
  const bool isIt =
      buttonTitled(dialog, kStartAfreshTag, "Start afresh") && buttonTitled(dialog, kRestoreTag, "Restore");
  return isIt ? dialog : nullptr;
}

// Waits for both signs of a finished registration, a user id and a life count that is not
// negative, as the id alone does not show that the player's document has been applied.
Step playerRegistered() {
  return {"the player is registered and the document applied",
          [](host::HostFrame&) {
            GameUser* user = GameUser::getInstance();
            return user != nullptr && !user->userId.empty() && user->life >= 0;
          },
          1200};
}

// For an action that has nothing to wait for: it runs once, in one frame, and the step is done
// whatever the action found.
Step once(const std::string& name, std::function<void()> action) {
  return {name, [action](host::HostFrame&) {
            action();
            return true;
          }};
}

// An empty file name turns the step into a no-op, so a caller can switch pictures off. The file is
// looked for right after the event is played; a missing one marks the test as failed, but the run
// goes on.
Step picture(const std::string& file) {
  return {"picture " + file, [file](host::HostFrame& f) {
            if (file.empty()) return true;
            f.play(host::HostEvent{host::HostEvent::Kind::Screenshot, f.elapsed(), {}, {}, 0, file});
            EXPECT_TRUE(std::filesystem::exists(file)) << "no picture " << file;
            return true;
          }};
}

// Accepts a popup of any type and looks only at the popup's own actions. Use stillTree where the
// children's actions matter too.
Step popupShown(const std::string& name) {
  return {name, [](host::HostFrame&) {
            engine::Layer* popup = MyHelpers::frontPopup();
            return popup != nullptr && popup->getNumberOfRunningActions() == 0;
          }};
}

// Goes down the whole tree, because a popup can stand still while one of its children still slides
// or fades. The node must not be null.
bool stillTree(const engine::Node* node) {
  if (node->getNumberOfRunningActions() > 0) return false;
  return std::all_of(node->getChildren().begin(), node->getChildren().end(),
                     [](const engine::Node* child) { return stillTree(child); });
}

// GoogleTest finds this function through the argument's namespace and prints the name in a
// parameterised test's output instead of the struct's bytes.
void PrintTo(const Variant& v, std::ostream* out) {
  *out << v.name;
}

// Crosses two languages with a tall and a short frame. The names keep to letters, digits and
// underscores, which GoogleTest demands of anything that becomes part of a test name.
std::vector<Variant> languagesAndFrames() {
  return {Variant{"en", engine::Size(640, 1136), "en_640x1136"},
          Variant{"ja", engine::Size(640, 1136), "ja_640x1136"},
          Variant{"en", engine::Size(480, 640), "en_480x640"},
          Variant{"ja", engine::Size(480, 640), "ja_480x640"}};
}

// The folder lies under the working directory, and the result ends in a slash so that a file name
// can be appended directly. Pictures of earlier runs stay until they are overwritten.
std::string picturesFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "e2e-screens" / name;
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

// Reads a number back from its digit sprites by cutting the prefix off each frame name. With the
// prefix "num_", the frames num_1, num_2, num_colon, num_0 and num_5 give "12:05". Hidden sprites
// are skipped. A visible frame name shorter than the prefix would make substr throw.
std::string shownDigits(const std::vector<engine::Sprite*>& row, const std::string& prefix) {
  std::string text;
  for (const engine::Sprite* sprite : row) {
    if (!sprite->isVisible()) continue;
    const std::string part = sprite->getSpriteFrameName().substr(prefix.size());
    text += part == "colon" ? std::string(":") : part == "period" ? "." : part == "slash" ? "/" : part;
  }
  return text;
}

// Takes the middle of the node's content size in the node's own space, whereas designPointOf
// converts the node's position through its parent. A null node gives the origin, so a caller that
// must hit something checks the node first.
engine::Vec2 centreOf(const engine::Node* node) {
  if (node == nullptr) return engine::Vec2();
  const engine::Size size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Turns a device's files into text that can be compared: a key=value line for each key in the
// order given, then a line for each result row. A missing key reads "(none)" and a NULL column
// "NULL". A file that cannot be opened adds nothing.
std::string storedView(const std::filesystem::path& folder, const std::vector<std::string>& keys,
                       const std::vector<std::string>& queries) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  // The store is one instance for the whole process. It is cleared before and after the read so
  // that one folder's values do not show up in the view of the next.
  store.clear();
  std::string view;
  if (store.open((folder / "UserDefault.xml").string())) {
    for (const std::string& key : keys)
      view += key + "=" + (store.exists(key) ? store.getString(key) : "(none)") + "\n";
  }
  store.clear();
  sqlite3* db = nullptr;
  // Opened read-only and without the create flag, so looking at a folder that has no database does
  // not make one.
  if (sqlite3_open_v2((folder / "solitaire2.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Each row as its columns separated by spaces.
    auto rows = [](void* out, int columns, char** values, char**) {
      std::string& text = *static_cast<std::string*>(out);
      for (int i = 0; i < columns; ++i) text += std::string(values[i] ? values[i] : "NULL") + " ";
      text += "\n";
      // Zero tells SQLite to go on with the next row; any other value would abort the query.
      return 0;
    };
    for (const std::string& query : queries) sqlite3_exec(db, query.c_str(), rows, &view, nullptr);
  }
  // Needed after a failed open too, since SQLite usually hands out a handle even then. Closing
  // null does nothing.
  sqlite3_close(db);
  return view;
}

// Forks so that the app's singletons start anew in each run. The child works on a copy of
// everything the body captures, so results must come back through files. True means the child
// exited normally with code 0; one ended by a signal counts as failed.
bool inOwnProcess(const std::function<void()>& body) {
  // Text still in the buffers would be copied by the fork and printed by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot start a process for the run";
    return false;
  }
  if (child == 0) {
    body();
    // _exit does not flush the standard streams, so the child's failure messages would be lost
    // without this.
    std::fflush(nullptr);
    // No destructors: the child leaves the parent's state (and gtest's) as it found it.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process id that is not positive means no child was started. Otherwise the close must come
// before the wait: the child sits in a read on that pipe, and waitpid would never return. Runs
// forked in between hold copies of the pipe's end, but inOwnProcess has waited for them to exit.
ServiceProcess::~ServiceProcess() {
  if (mPid <= 0) return;
  // The child serves until its end of this pipe reads as closed, then stops its service cleanly.
  close(mStop);
  int status = 0;
  waitpid(mPid, &status, 0);
}

// Two pipes join the processes: "ready" brings the settings file's path to the parent, and closing
// "stop" tells the child to end. False means that a pipe, the fork or the service itself failed;
// the last shows as an empty path.
bool ServiceProcess::start() {
  int ready[2], stop[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return false;
  if (pipe2(stop, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return false;
  }
  std::fflush(nullptr);
  mPid = fork();
  if (mPid == 0) {
    close(ready[0]);
    // If the child kept this writing end, its own read on the pipe would never report the end,
    // even after the parent had closed.
    close(stop[1]);
    {
      // Lives in a block of its own so that its destructor runs before _exit, which runs none.
      fixtures::ScriptedService service;
      const std::string settings = service.startService() ? service.settingsFile() : std::string();
      const ssize_t written = write(ready[1], settings.data(), settings.size());
      (void)written;
      // Marks the path as complete: the parent reads until the end of the pipe.
      close(ready[1]);
      char byte;
      // Blocks until the parent closes its end, when read returns 0.
      while (read(stop[0], &byte, 1) > 0) {
      }
    }
    _exit(0);
  }
  // The parent's copy of the writing end has to go first, or the read loop below would wait for an
  // end that never comes.
  close(ready[1]);
  close(stop[0]);
  if (mPid < 0) {
    close(ready[0]);
    close(stop[1]);
    return false;
  }
  mStop = stop[1];
  char buffer[512];
  // Reads to the end of the pipe, since a path may arrive in pieces or exceed the buffer. A
  // service that did not start sends no bytes, which gives false below.
  for (ssize_t got; (got = read(ready[0], buffer, sizeof buffer)) > 0;) mSettings.append(buffer, size_t(got));
  close(ready[0]);
  return !mSettings.empty();
}

// Inserts the steps directly after the running one. With A, B, C planned and A running, then({X,
// Y}) gives A, X, Y, B, C. A second call from the same step puts its batch ahead of the first. The
// position is capped at the list's end.
void Driver::then(std::vector<Step> steps) {
  const auto at = mSteps.begin() + std::ptrdiff_t(std::min(mNext + 1, mSteps.size()));
  mSteps.insert(at, std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

// The count is shared because frame() copies the step on each frame, and a count held by value
// would start over with each copy. For 20 the step is done on its 20th call, within its budget of
// 21. Such a step serves once, as its count stays used up.
Step Driver::frames(const std::string& name, long count) {
  auto left = std::make_shared<long>(count);
  return {name, [left](host::HostFrame&) { return --*left <= 0; }, count + 1};
}

// Presses on one frame and releases on the next for as long as the tutorial is up, and claims the
// frame by returning true so that no step runs meanwhile. Once the tutorial has gone the flag is
// reset, so the next one starts with a press.
bool Driver::tapThroughTutorial(host::HostFrame& f) {
  if (TutorialScene::layerOf(engine::Runtime::instance().runningScene()) == nullptr) {
    mTutorialPressed = false;
    return false;
  }
  // The whole screen is the tutorial's button.
  f.touch(mTutorialPressed ? host::TouchPhase::Ended : host::TouchPhase::Began, kTutorialFinger, {160, 240});
  mTutorialPressed = !mTutorialPressed;
  return true;
}

// Confirms the nickname popup as it stands, once per driver. The flag is set before the click, so
// a popup that stays up for more frames is not confirmed again.
void Driver::registerWhenAsked() {
  NicknameScene* popup = NicknameScene::getInstance();
  if (mRegistered || popup == nullptr) return;
  mRegistered = true;
  popup->onClickOK(nullptr, engine::ButtonEvent::TouchUpInside);
}

// A tap over two frames. The first call that sees the dialog presses and keeps the point; the next
// releases there without looking for the dialog again. Both claim the frame. After that the driver
// leaves any later start dialog alone.
bool Driver::startAfresh(host::HostFrame& f) {
  if (mStartDialogAnswered) return false;
  if (mStartDialogPressed) {
    mStartDialogAnswered = true;
    f.touch(host::TouchPhase::Ended, kStartDialogFinger, mStartDialogButton);
    return true;
  }
  PopupMenuCCB* dialog = startDialogShown();
  if (dialog == nullptr) return false;
  mStartDialogPressed = true;
  mStartDialogButton = centreOf(MyHelpers::findByTag(dialog, kStartAfreshTag));
  f.touch(host::TouchPhase::Began, kStartDialogFinger, mStartDialogButton);
  return true;
}

// Each of the two kinds is closed once, so a message or calendar that a step opens later stays up
// for the steps to look at.
void Driver::closeTheDailyCheckPopupsOnce() {
  engine::Layer* front = MyHelpers::frontPopup();
  if (auto* message = dynamic_cast<MessageScene*>(front); message != nullptr && !mMessageRead) {
    mMessageRead = true;
    message->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  }
  if (auto* calendar = dynamic_cast<BadgeCalendarScene*>(front); calendar != nullptr && !mCalendarSeen) {
    mCalendarSeen = true;
    calendar->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
  }
}

// Called once per host frame; true asks for another frame and false ends the run. The driver's own
// answers come first, so the steps never run while the start dialog's tap or the tutorial has the
// frame.
bool Driver::frame(host::HostFrame& f) {
  if (startAfresh(f)) return true;
  if (tapThroughTutorial(f)) return true;
  registerWhenAsked();
  closeTheDailyCheckPopupsOnce();
  // Frames on the manual clock outrun the loopback: a reply on its way is waited for, so each one
  // arrives in the frame after it was sent.
  if (engine::HttpService::instance().pendingCount() > 0) {
    // The wait is real time and bounded, so a reply that never comes slows the frames down but
    // does not hang the run.
    engine::HttpService::instance().waitForReply(std::chrono::milliseconds(200));
  }
  // The body returns on each path, so one call tries one step at most.
  while (mNext < mSteps.size()) {
    // The step may add steps after itself: it is copied out of the list first.
    const Step step = mSteps[mNext];
    if (!step.done(f)) {
      // Counts the frames on which the step was not done. With a budget of 400, the 401st such
      // frame fails the run.
      if (++mFramesInStep <= step.budget) return true;
      ADD_FAILURE() << "step \"" << step.name << "\" did not finish within " << step.budget << " frames (at "
                    << f.elapsed() << " s of frames)";
      mFailed = true;
      return false;
    }
    // An ASSERT in a helper only leaves that helper, and the step may still report itself done.
    // This check stops the run there, while failed EXPECTs let it go on.
    if (::testing::Test::HasFatalFailure()) {
      ADD_FAILURE() << "step \"" << step.name << "\" failed";
      mFailed = true;
      return false;
    }
    ++mNext;
    mFramesInStep = 0;
    return true;  // the next step starts on the next frame
  }
  return false;
}

// Runs the app on the folder until the steps are done or one fails. The replies are set before the
// service starts, the caller's scripts after those of the first run. The result covers the steps
// only: a failed EXPECT shows in the test, not here.
bool Driver::run(const std::string& writable, const std::string& language, engine::Size frame,
                 const std::function<void(host::HostOptions&)>& adjust) {
  // The first run ends with a registration, which the service answers.
  fixtures::ScriptedService service;
  fixtures::answerFirstRun(service);
  for (const auto& [path, reply] : mScripts) service.replies().set(path, reply);
  EXPECT_TRUE(service.startService());
  host::HostOptions options;
  options.assetRoot = SOLITAIRE_ASSETS_DIR;
  options.settingsFile = service.settingsFile();
  options.writablePath = writable;
  options.language = language;
  options.frameSize = frame;
  options.fast = true;
  options.manualClock = true;
  // Seconds of frames: a generous bound; the steps end the run.
  options.seconds = 3600;
  options.eachFrame = [this](host::HostFrame& f) { return this->frame(f); };
  // Comes last so that the caller can replace any option set above, the settings file included.
  if (adjust) adjust(options);
  mReport = host::runHost(options);
  // The host may also stop by itself, for example at its limit of seconds; then the step it
  // stopped at is named. A failure that frame() has already reported is not reported twice.
  if (mNext < mSteps.size() && !mFailed) {
    ADD_FAILURE() << "the run ended at step \"" << mSteps[mNext].name << "\"";
  }
  return !mFailed && mNext == mSteps.size();
}

// Expects the play screen to be the last child of the running scene and its game to be in play.
// Any other state gives null, including the time between two screens, so steps can poll it on each
// frame.
PlayScene* playingScreen() {
  engine::Scene* scene = engine::Runtime::instance().runningScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  auto* play = dynamic_cast<PlayScene*>(scene->getChildren().back());
  if (play == nullptr || play->mGameLogic == nullptr || !play->mGameLogic->mPlaying) return nullptr;
  return play;
}

Pyramid* playingPyramid() {
  PlayScene* play = playingScreen();
  return play != nullptr ? dynamic_cast<Pyramid*>(play->mGameLogic->mCardGame) : nullptr;
}

PlayResultScene* resultScreen() {
  return PlayResultScene::screenOf(engine::Runtime::instance().runningScene());
}

bool topScreenRuns() {
  return AppliTopScene::isTopScene(engine::Runtime::instance().runningScene());
}

// A node's position is given in its parent's space, so the parent converts it. A node without a
// parent is taken to be in world space already.
engine::Vec2 designPointOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The flags rule out a table the game is still working on, even on a frame when no card happens to
// move. The cards are checked as well, since their actions can outlast the flags.
bool tableSettled(const Pyramid& game) {
  if (game.dealAnimating || game.autoCompleting || game.startingUp) return false;
  return std::all_of(game.allCards.begin(), game.allCards.end(),
                     [](const TCard* c) { return c->getNumberOfRunningActions() == 0; });
}

// Writes one line per card, sorted by key, so that two tables can be compared as text whatever the
// order of allCards.
std::string tableText(const Pyramid& game) {
  std::vector<const TCard*> cards(game.allCards.begin(), game.allCards.end());
  std::sort(cards.begin(), cards.end(), [](const TCard* a, const TCard* b) { return a->key < b->key; });
  // Gives the card's index in the pile, or the pile's size when it is not there: a card missing
  // from a pile of three prints 3.
  auto placeIn = [](const CardList& pile, const TCard* c) {
    return int(std::find(pile.begin(), pile.end(), c) - pile.begin());
  };
  std::ostringstream out;
  for (const TCard* c : cards) {
    out << "card " << c->key << ": pile " << c->getListType() << " index " << c->getListIndex() << " value "
        << c->getValue1() << (c->isOpen() ? " open" : " closed");
    if (c->getListType() == CardGame::LISTTYPE_LEFTOVER) out << " stock " << placeIn(game.leftoverCards, c);
    if (c->getListType() == CardGame::LISTTYPE_LEFTOVEROPEN)
      out << " waste " << placeIn(game.leftoverOpenCards, c);
    if (c->getListType() == CardGame::LISTTYPE_ALIGNMENT)
      out << " removed " << placeIn(game.alignmentCards, c);
    out << "\n";
  }
  return out.str();
}

namespace {

// Touch ids of the driver's fingers: apart from the script's (from 1) and the mouse's (100).
constexpr int kFinger = 1000;
constexpr int kDragMoves = 6;
// Settled frames in a row before a move counts as done, as a single still frame may lie between
// two animations.
constexpr int kQuietFrames = 3;

// What a move changes: the sizes of the piles.
std::vector<std::size_t> pileSizes(const Pyramid& g) {
  return {g.pyramidCards.size(), g.leftoverCards.size(), g.leftoverOpenCards.size(), g.alignmentCards.size()};
}

// A gesture of one move, decided when the table has settled before it.
struct Gesture {
  enum class Kind { Undecided, Skip, Tap, Drag } kind = Kind::Undecided;
  engine::Vec2 from, to;
  // Touch events sent after the press: a drag goes from 0 to 6 with its moves and to 7 with the
  // release, a tap from 0 to 1.
  int frame = 0;
  int quiet = 0;
  // The pile sizes before the first touch; a later difference shows that the game accepted the
  // move.
  std::vector<std::size_t> before;
};

// Decides the touches of a move on the table as it is; fails the test when the move names no card.
void decide(const AutoPlayManager::PlayItem& m, Pyramid& g, Gesture& out) {
  out.before = pileSizes(g);
  auto pile = [&](int type) -> CardList& {
    // Removed cards come from the pyramid or the open pile, so any type other than SHUFFLE is read
    // as the open pile.
    return type == CardGame::LISTTYPE_SHUFFLE ? g.pyramidCards : g.leftoverOpenCards;
  };
  if (m.fromType == CardGame::LISTTYPE_LEFTOVER || m.toType == CardGame::LISTTYPE_LEFTOVER) {
    // The index of the stock's top card, or -1 when it is empty. If the list draws card 20 and the
    // top is 19, that card has already left and the move is skipped; with 20 still on top it is
    // tapped.
    const int top = int(g.leftoverCards.size()) - 1;
    // The game turns the stock's card over by itself when nothing else can move: the list's draw of it
    // is already made.
    if (m.fromType == CardGame::LISTTYPE_LEFTOVER && int(m.fromCard) > top) {
      out.kind = Gesture::Kind::Skip;
      return;
    }
    // A failed ASSERT returns at once and leaves the kind undecided; advance() then sees the fatal
    // failure and ends the step.
    ASSERT_FALSE(g.leftoverCards.empty()) << "a draw from an empty stock";
    out.kind = Gesture::Kind::Tap;
    out.from = designPointOf(g.leftoverCards.back());
    return;
  }
  ASSERT_EQ(int(m.toType), int(CardGame::LISTTYPE_ALIGNMENT)) << "a move that removes no card";
  CardList& from = pile(m.fromType);
  ASSERT_LT(int(m.fromCard), int(from.size())) << "the move's card is not on the table";
  out.from = designPointOf(from[m.fromCard]);
  // A card removed alone is tapped; a card with a partner is dragged onto it.
  if (!m.hasWith()) {
    out.kind = Gesture::Kind::Tap;
    return;
  }
  CardList& with = pile(m.withType);
  ASSERT_LT(int(m.withCard), int(with.size())) << "the move's partner is not on the table";
  out.kind = Gesture::Kind::Drag;
  out.to = designPointOf(with[m.withCard]);
}

// One frame of the gesture: the touches, then the wait for the move to show and the table to settle.
bool advance(const AutoPlayManager::PlayItem& m, Gesture& s, host::HostFrame& f) {
  Pyramid* g = playingPyramid();
  if (g == nullptr) {
    // A clear ends the play: the last move is done once the game is over.
    return s.kind != Gesture::Kind::Undecided;
  }
  if (s.kind == Gesture::Kind::Undecided) {
    if (!tableSettled(*g)) return false;
    decide(m, *g, s);
    if (::testing::Test::HasFatalFailure()) return true;
    if (s.kind == Gesture::Kind::Skip) return true;
    // Sent on the same frame as the decision, so the point still fits the settled table.
    f.touch(host::TouchPhase::Began, kFinger, s.from);
    return false;
  }
  const int moves = s.kind == Gesture::Kind::Drag ? kDragMoves : 0;
  if (s.frame < moves) {
    ++s.frame;
    // Runs from 1/6 to 1, so the last move lands exactly on the target: from x 100 to x 160 the
    // finger passes 110, 120 and so on up to 160.
    const float t = float(s.frame) / float(moves);
    f.touch(host::TouchPhase::Moved, kFinger, s.from + (s.to - s.from) * t);
    return false;
  }
  // The release has a frame of its own after the last move. A tap has no moves, so it is released
  // one frame after the press.
  if (s.frame == moves) {
    ++s.frame;
    f.touch(host::TouchPhase::Ended, kFinger, moves > 0 ? s.to : s.from);
    return false;
  }
  // A cleared game needs no quiet frames, as play is about to end.
  if (g->cleared) return true;
  // Any movement restarts the count, so the quiet frames must follow one another. A touch the game
  // ignores leaves the sizes as they were, and the step then runs out of its 400 frames.
  if (pileSizes(*g) == s.before || !tableSettled(*g)) {
    s.quiet = 0;
    return false;
  }
  return ++s.quiet >= kQuietFrames;
}

}  // namespace

// The whole gesture is one step. Its state sits behind a pointer because the driver copies the
// step on each frame; held by value, the gesture would begin again each time.
std::vector<Step> touchesFor(const AutoPlayManager::PlayItem& move, const std::string& name) {
  auto state = std::make_shared<Gesture>();
  return {{name, [move, state](host::HostFrame& f) { return advance(move, *state, f); }, 400}};
}

// Asks for the point when the down step runs, not when the steps are built, so it may depend on
// nodes that do not exist yet. The up step reuses that point even if the node has moved under the
// finger.
std::vector<Step> tapAt(const std::string& name, std::function<engine::Vec2()> where, int finger) {
  auto at = std::make_shared<engine::Vec2>();
  return {{name + ": down",
           [where, at, finger](host::HostFrame& f) {
             *at = where();
             f.touch(host::TouchPhase::Began, finger, *at);
             return true;
           }},
          {name + ": up", [at, finger](host::HostFrame& f) {
             f.touch(host::TouchPhase::Ended, finger, *at);
             return true;
           }}};
}

// Follows the guidance in its order: choose the kind, close the settings, press play, take a
// random deal. The index is the tag of the kind's button. The steps end with the tap on the deal,
// so the caller still waits for the game.
std::vector<Step> chooseKindInFirstRun(int index) {
  // Holds the target of both taps: first the kind's button, then the play menu's random deal. It
  // is read at tap time, so one lambda serves both.
  auto button = std::make_shared<engine::Node*>(nullptr);
  std::vector<Step> steps;
  steps.push_back({"the first-run guidance opens the game-kind chooser", [button, index](host::HostFrame&) {
                     auto* chooser = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
                     // Touches wait for the slide-in to end.
                     // The guidance's chooser lies over the first game, not over the top screen's dialogs.
                     if (chooser == nullptr || chooser->getNumberOfRunningActions() > 0 ||
                         PlayScene::getCurrentScene() == nullptr || startDialogShown() != nullptr) {
                       return false;
                     }
                     engine::Node* panel = MyHelpers::findByTag(chooser, 10);
                     EXPECT_TRUE(panel != nullptr && panel->isVisible()) << "the first-run panel";
                     *button = MyHelpers::findByTag(chooser, index);
                     EXPECT_NE(*button, nullptr) << "the button of kind index " << index;
                     return true;
                   }});
  auto buttonCentre = [button] { return centreOf(*button); };
  for (Step& s : tapAt("the kind's button is tapped", buttonCentre)) steps.push_back(std::move(s));
  // The chosen kind's screen opens with the settings popup, the guidance's second step; the player
  // closes it.
  steps.push_back({"the guidance's settings popup is closed", [](host::HostFrame&) {
                     PlayScene* play = PlayScene::getCurrentScene();
                     // The screen must also belong to the running scene, so that one still being
                     // swapped in is not touched.
                     if (play == nullptr || play->getScene() != engine::Runtime::instance().runningScene())
                       return false;
                     for (engine::Node* child : play->getChildren()) {
                       auto* settings = dynamic_cast<SettingScene*>(child);
                       if (settings == nullptr || !stillTree(settings)) continue;
                       settings->onClickClose(nullptr, engine::ButtonEvent::TouchUpInside);
                       // Leaves the loop right after the close, which may change the list of
                       // children being walked.
                       return true;
                     }
                     return false;
                   }});
  // The pointer then shows the play button, whose menu's random deal starts the first game.
  steps.push_back({"the play button the guidance points at is pressed", [](host::HostFrame&) {
                     PlayScene* play = PlayScene::getCurrentScene();
                     // Play is pressed only at stage 0 of the first flow, with no popup in the way
                     // and, below, with the pointer showing.
                     if (play == nullptr || PlayScene::firstFlow != 0 || MyHelpers::isPopuplayerDisplayed())
                       return false;
                     if (play->firstFlowPointer == nullptr || !play->firstFlowPointer->isVisible())
                       return false;
                     play->onClickPlay();
                     return true;
                   }});
  steps.push_back({"the play menu opens", [button](host::HostFrame&) {
                     auto* menu = dynamic_cast<PopupMenuCCB*>(MyHelpers::frontPopup());
                     if (menu == nullptr || !stillTree(menu)) return false;
                     *button = MyHelpers::findByTag(menu, kRandomDealTag);
                     EXPECT_NE(*button, nullptr) << "the play menu's random deal";
                     return true;
                   }});
  // A player's taps come further apart than the click guard's half second.
  steps.push_back(Driver::frames("the player reads the play menu", 24));
  for (Step& s : tapAt("the random deal is tapped", buttonCentre)) steps.push_back(std::move(s));
  return steps;
}

// Finds the solution by kind and deal id among the rows read. An unreadable database and a deal
// without a row both give an empty string.
std::string storedSolution(int kind, int dealId) {
  // The app's copy holds no solutions: they lie in the deal tool's solutions file.
  const auto rows = dealdb::readDatabase(DatabaseManager::writablePath(kind), DEAL_SOLUTIONS_DB);
  if (!rows) return "";
  for (const dealdb::DatabaseRow& row : *rows) {
    if (row.kind == kind && row.idx == dealId) return row.solution;
  }
  return "";
}

}  // namespace host_e2e

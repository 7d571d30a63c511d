// Runs of the whole app in the host, driven in process step by step: each host run in a process of
// its own (as a phone starts the app), the steps played between frames on the host's manual clock.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "engine/base/Geometry.h"
#include "fixtures/ScriptedService.h"
#include "host/Host.h"

class PlayScene;
class PlayResultScene;
class PopupMenuCCB;
class Pyramid;
class TCard;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace host_e2e {

/// Runs `body` in a child process and answers whether it ended with no test failure; the child's
/// failures are printed where they happen.
bool inOwnProcess(const std::function<void()>& body);

/// The local service in a process of its own, for runs that share one service across several
/// inOwnProcess runs: a child forked while its service's threads run could inherit a lock one of
/// them held, so the test's own process keeps no service thread. Stopped when destroyed.
class ServiceProcess {
 public:
  ServiceProcess() = default;
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;
  ~ServiceProcess();
  /// Starts it; false when it does not come up.
  bool start();
  /// Settings naming the running service as every root, for a host run to read.
  const std::string& settingsFile() const { return mSettings; }

 private:
  pid_t mPid = -1;
  int mStop = -1;  // the write end of the pipe that keeps the child serving
  std::string mSettings;
};

/// One step of a run: called once a frame until it answers true; fails the run when its frame budget
/// runs out.
struct Step {
  std::string name;
  std::function<bool(host::HostFrame&)> done;
  long budget = 400;
};

/// Plays steps in order between the host's frames; steps may add steps after themselves.
class Driver {
 public:
  void add(Step step) { mSteps.push_back(std::move(step)); }
  /// Inserts steps right after the running one, in the order given.
  void then(std::vector<Step> steps);
  /// Waits the given frames.
  static Step frames(const std::string& name, long count);
  /// A headless fast run of the host on the manual clock with these steps, on the packaged assets and
  /// a writable folder, with the local service answering a registration; answers whether every step
  /// finished. The first run's tutorial, nickname popup and the first daily check's popups are answered
  /// as a player would.
  /// `adjust` may change the options before the run (a window run on the real clock, say).
  bool run(const std::string& writable, const std::string& language = "en",
           engine::Size frame = engine::Size(640, 1136),
           const std::function<void(host::HostOptions&)>& adjust = {});
  const host::HostReport& report() const { return mReport; }
  /// The local service answers the path so for the whole run (a download refused or cut, say).
  void scriptReply(const std::string& path, fixtures::ScriptedReply reply) {
    mScripts.emplace_back(path, std::move(reply));
  }
  /// Leaves the first start's restore offer to the steps (by default it is answered "start afresh").
  void answerStartDialogInSteps() { mStartDialogAnswered = true; }
  /// Leaves the daily check's news and badge calendar to the steps (by default each is closed once).
  void leaveDailyCheckPopupsToSteps() { mMessageRead = mCalendarSeen = true; }

 private:
  bool frame(host::HostFrame& f);
  /// The first start's restore offer is answered "start afresh" once, when it is up: the player taps
  /// its button.
  bool startAfresh(host::HostFrame& f);
  bool mStartDialogAnswered = false;
  bool mStartDialogPressed = false;
  engine::Vec2 mStartDialogButton;
  /// While the first run's tutorial shows, taps through its pages as a player would.
  bool tapThroughTutorial(host::HostFrame& f);
  bool mTutorialPressed = false;
  /// A new player registers: the nickname popup's OK is tapped once when the popup is up.
  void registerWhenAsked();
  /// The first game's daily check brings the service's news and the day's badge calendar; the player
  /// closes each once.
  void closeTheDailyCheckPopupsOnce();
  bool mMessageRead = false;
  bool mCalendarSeen = false;
  std::vector<Step> mSteps;
  std::vector<std::pair<std::string, fixtures::ScriptedReply>> mScripts;
  bool mRegistered = false;
  std::size_t mNext = 0;
  long mFramesInStep = 0;
  bool mFailed = false;
  host::HostReport mReport;
};

/// A step that acts once.
Step once(const std::string& name, std::function<void()> action);
/// A picture of the screen as the host shows it, saved to `file` (no picture for "").
Step picture(const std::string& file);
/// The popup in front once it has slid in.
Step popupShown(const std::string& name);
/// Whether no node of the tree moves (a popup's panel slides in after the popup is up).
bool stillTree(const engine::Node* node);

/// A language and a frame the pictures are taken in, and the folder they go to.
struct Variant {
  std::string language;
  engine::Size frame;
  std::string name;
};
void PrintTo(const Variant& v, std::ostream* out);
/// English and Japanese, each tall (640 x 1136) and 4:3 (480 x 640).
std::vector<Variant> languagesAndFrames();
/// The folder e2e-screens/<name>/ beside the test program, made; its path ends with "/".
std::string picturesFolder(const std::string& name);

/// The start dialog of a first start (its "Start afresh" and "Restore" buttons), in front and slid in.
PopupMenuCCB* startDialogShown();
/// The first start's registration has been answered and the app-parameter document applied.
Step playerRegistered();

/// The text a row of digit sprites shows ("colon", "period" and "slash" frames as their signs).
std::string shownDigits(const std::vector<engine::Sprite*>& row, const std::string& prefix);
/// The middle of a node, in design points.
engine::Vec2 centreOf(const engine::Node* node);

/// What a writable folder holds, for comparing two moments: each named preference ("(none)" when
/// missing) and the rows of each query on the deal database copy, one line a row.
std::string storedView(const std::filesystem::path& folder, const std::vector<std::string>& keys,
                       const std::vector<std::string>& queries);

/// The play screen running now with its Pyramid playing, or null.
PlayScene* playingScreen();
Pyramid* playingPyramid();
/// The result screen running now, or null.
PlayResultScene* resultScreen();
/// Whether the top screen runs now.
bool topScreenRuns();

/// Where a card is on the screen, in design points.
engine::Vec2 designPointOf(const engine::Node* node);
/// Whether no card of the game moves, nor a deal or a replay runs.
bool tableSettled(const Pyramid& game);
/// The table, card by card (pile, place in it, face), one line a card in key order.
std::string tableText(const Pyramid& game);

/// Plays one move of a stored move list by touches: a tap at the card (or the stock), or a drag of
/// the card onto its partner. Answers the steps of the gesture and the wait for the table to settle;
/// none for a draw the game already made by itself.
std::vector<Step> touchesFor(const AutoPlayManager::PlayItem& move, const std::string& name);

/// A tap of one finger: down at the point the function gives when the step starts, up a frame later.
std::vector<Step> tapAt(const std::string& name, std::function<engine::Vec2()> where, int finger = 1000);

/// The first-run guidance as a player takes it: waits for its game-kind chooser and taps the button of
/// the offered kind at `index`, closes the settings popup that follows, presses the play button the
/// pointer shows and taps the play menu's random deal.
std::vector<Step> chooseKindInFirstRun(int index);

/// The stored solution of a deal of the kind, read from the app's writable deal database copy.
std::string storedSolution(int kind, int dealId);

}  // namespace host_e2e

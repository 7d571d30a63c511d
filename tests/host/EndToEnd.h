// Runs of the whole app in the host, driven in process step by step: each host run in a process of
// its own (as a phone starts the app), the steps played between frames on the host's manual clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/cardgame/AutoPlayManager.h"
#include "engine/base/Geometry.h"
#include "host/Host.h"

class PlayScene;
class PlayResultScene;
class Pyramid;
class TCard;

namespace engine {
class Node;
}

namespace host_e2e {

/// Runs `body` in a child process and answers whether it ended with no test failure; the child's
/// failures are printed where they happen.
bool inOwnProcess(const std::function<void()>& body);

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
  /// Leaves the first start's restore offer to the steps (by default it is answered "start afresh").
  void answerStartDialogInSteps() { mStartDialogAnswered = true; }

 private:
  bool frame(host::HostFrame& f);
  /// The first start's restore offer is answered "start afresh" once, when it is up.
  bool startAfresh();
  bool mStartDialogAnswered = false;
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
  bool mRegistered = false;
  std::size_t mNext = 0;
  long mFramesInStep = 0;
  bool mFailed = false;
  host::HostReport mReport;
};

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
std::vector<Step> tapAt(const std::string& name, std::function<engine::Vec2()> where);

/// The first-run guidance as a player takes it: waits for its game-kind chooser and taps the button of
/// the offered kind at `index`, closes the settings popup that follows, presses the play button the
/// pointer shows and taps the play menu's random deal.
std::vector<Step> chooseKindInFirstRun(int index);

/// The stored solution of a deal of the kind, read from the app's writable deal database copy.
std::string storedSolution(int kind, int dealId);

}  // namespace host_e2e

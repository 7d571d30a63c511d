// The desktop host: sets the engine up as a phone would, runs the app's start-up, drives frames.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/HostOptions.h"
#include "host/ScriptPlayer.h"

namespace host {

/// What an in-process caller's `HostOptions::eachFrame` may do between two frames, through the same
/// roads as the script: touches in design points (origin bottom left, y up) are dispatched by the next
/// frame's input step; events (back, background, foreground, screenshot) play at once.
class HostFrame {
 public:
  virtual ~HostFrame() = default;
  /// Seconds of frames run so far, and frames stepped.
  virtual double elapsed() const = 0;
  virtual long frames() const = 0;
  /// Queues a touch of the finger `id` (ids from 1000 up stay apart from the script's and the mouse's).
  virtual void touch(TouchPhase phase, int id, engine::Vec2 design) = 0;
  /// Plays an event now, as the script plays it (a tap or drag event does nothing here: use touch()).
  virtual void play(const HostEvent& event) = 0;
};

struct HostReport {
  long frames = 0;
  double seconds = 0;
  bool settingsLoaded = false;
  bool sceneRunning = false;
  bool ended = false;
  std::string writablePath;
  std::string preferenceFile;
  /// Whether the screenshot asked for was written (false when none was asked for).
  bool screenshotWritten = false;
  /// Headless: whether the run stopped once the first game played (and every event had played).
  bool stoppedAtFirstGame = false;
  /// Whether the splash handed over to the top screen, and when (seconds of frames since start).
  bool topScreenReached = false;
  double topScreenAt = 0;
  /// Whether a game came to play after the top screen, and when (seconds of frames since start).
  bool gamePlaying = false;
  double gamePlayingAt = 0;
  /// One line per event played, in order: lifecycle steps and back presses ("0.500 s: background"),
  /// touch presses and releases with the frame that dispatched them, screenshots, the window's close.
  std::vector<std::string> events;

  /// Whether the run started with no preference file yet (a first start), and the seconds from the
  /// host's start to the first frame drawn (shown, in a window).
  bool coldStart = false;
  double firstScreenSeconds = -1;
  /// Seconds from the host's start to the frame that showed the top screen, and to the first frame
  /// with a game playing (-1: not reached).
  double topScreenSeconds = -1;
  double gamePlayingSeconds = -1;
  /// Whether the deal database copy exists in the writable folder once the run ends.
  bool databaseCopied = false;
  /// Touches dispatched, and the worst milliseconds and frames from a touch to the frame showing it.
  long touches = 0;
  double worstTouchMilliseconds = 0;
  unsigned long worstTouchFrames = 0;

  /// Window mode: whether the window opened (else why not), its native id, and whether it was closed.
  bool windowOpened = false;
  /// Seconds from the host's start to the window being open, and to the sound device being open or refused.
  double windowOpenSeconds = 0;
  double soundOpenSeconds = 0;
  std::string windowError;
  unsigned long windowId = 0;
  std::string videoDriver;
  bool windowClosed = false;
  /// Window mode: SDL's audio driver, or why there is no sound ("" headless).
  std::string soundDriver;
  std::string soundError;
  /// The font file labels are measured with; "" when they keep the default measure (no font file).
  std::string labelFont;
};

/// Prepares the engine (assets, writable folder, preferences, settings, view), starts the app through
/// the native start hook and runs frames, playing the scripted events: headless for the options'
/// seconds or until the first game plays; in a window (with sound when a device exists) until the
/// window is closed (or the seconds given). Writes the screenshot asked for and reports what happened.
HostReport runHost(const HostOptions& options);

/// The writable folder the host uses when none is given.
std::string defaultWritablePath();

}  // namespace host

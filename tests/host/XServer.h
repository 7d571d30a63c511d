// A private X server (Xvfb) for the window tests, the child processes they run, and the X tools
// they call (xdotool, ImageMagick's import) with its display.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace host {

/// Polls `done` every 50 ms for at most `seconds`.
bool waitFor(double seconds, const std::function<bool()>& done);

/// Under AddressSanitizer, turns the leak check off in a child's environment: SDL's X and D-Bus
/// drivers keep what they allocate until the process ends.
void withoutLeakCheck(std::vector<std::string>& env);

/// A child process with its output in a file; killed at the end of the scope if it still runs.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output,
        int keepFd = -1);
  ~Child();
  bool started() const { return mPid > 0; }
  /// The exit status once it has ended within `seconds`; -1 otherwise (or when it did not exit).
  int wait(double seconds);
  bool ended();

 private:
  pid_t mPid = -1;
  std::optional<int> mStatus;
};

/// Runs a command with DISPLAY set; its standard output, and whether it exited 0.
bool runOn(const std::string& display, const std::string& command, std::string* out = nullptr);

/// An X server of its own on a free display number, which Xvfb picks and writes down.
class Xvfb {
 public:
  explicit Xvfb(const engine::testsupport::TempFolder& temp);
  /// ":N" once the server runs; empty when it could not start.
  const std::string& display() const { return mDisplay; }
  const std::string& log() const { return mLog; }

 private:
  std::unique_ptr<Child> mServer;
  std::string mDisplay;
  std::string mLog;
};

}  // namespace host

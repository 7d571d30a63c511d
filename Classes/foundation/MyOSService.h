// The game's door to the platform side; for now only the backup notice and the platform log.
#pragma once

#include <functional>
#include <string>

class MyOSService {
 public:
  /// Tells the platform's backup agent that stored data changed. Does nothing yet beyond the test hook.
  static void backupDataChanged();
  /// Writes one line to the platform log (debug priority, tag "MyHelpers").
  static void log(const std::string& text);

  /// Test seam: called once per backupDataChanged(); an empty hook removes it.
  static void setBackupDataChangedHook(std::function<void()> hook);
};

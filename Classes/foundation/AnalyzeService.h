// The app's own analytics on the platform: fire and forget.
#pragma once

#include <string>

/// Static reports; a missing Java method sends nothing.
class AnalyzeService {
 public:
  /// A game started: game id, stage index + 1, 0.
  static void addEventPlayGame(int a, int b, int c);
  /// Saves the collected data (the app goes to the background).
  static void save();
  static void activeEventIf0();
  static void addEventViewChange(const std::string& view);
  static void addEventButton(const std::string& first, const std::string& second);
  static void addEventAppForeground();

 private:
  AnalyzeService() = delete;
};

// The game's toolkit: static helpers grouped by topic, each topic in its own MyHelpers<Topic>.cpp.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class MyHelpers {
 public:
  // ---- Formatting and logging (MyHelpersFormat.cpp) ----

  /// Size of the format buffer: results are cut to kFormatBufferSize - 1 characters.
  static constexpr int kFormatBufferSize = 10240;

  /// printf-style text; longer results are cut to 10239 characters; empty when the buffer cannot be had.
  static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
  /// Formats printf-style (same buffer rule) and writes the text to the platform log.
  static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
  /// Does nothing: debug lines are switched off in this build.
  static void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2))) { (void)format; }

  // ---- Clock (MyHelpersTime.cpp) and date texts (MyHelpersDate.cpp) ----

  /// Wall-clock seconds since 1970 with microseconds, from the engine clock; -1 when it cannot be read.
  static double getCurrentTime();
  /// The local date and time now as "YYYY/MM/DD hh:mm:ss"; empty when the clock fails.
  static std::string getCurrentTimeStr();
  /// Seconds since 1970 of a local "%Y-%m-%d %H:%M:%S" text (fields that do not parse stay zero).
  static double strDateTimeTo19700101Sec(const std::string& text);
  /// Today's local date; month 1 to 12. The outputs are left as they are when the clock fails.
  static void getToday(int* year, int* month, int* day);

  // ---- Calendar arithmetic (MyHelpersCalendar.cpp) ----

  /// Steps (year, month) one month back.
  static void getPrevMonth(int* year, int* month);
  /// Steps (year, month) one month forward.
  static void getNextMonth(int* year, int* month);
  /// Gregorian leap year.
  static bool isLeapYear(int year);
  /// Days of the month; 31 for a month number outside 1 to 12.
  static int getLastDayFromYearMonth(int year, int month);
  /// Weekday of the local date, 0 = Sunday to 6 = Saturday; -1 when the system cannot convert it.
  static int getDayOfWeek(int year, int month, int day);
  /// Week rows (5 or 6) of a month calendar whose weeks start on Sunday.
  static int getWeeksOfMonth(int year, int month);

  // ---- Delayed calls (MyHelpersDelay.cpp) ----

  /// Runs callback once after `seconds` as an action of `node` (null: the running scene); 0 means the
  /// next frame. The callback dies with the node's actions: cleaning the node up first cancels it.
  /// For the game thread; a call from another thread is logged and handed over to it.
  static void delay(float seconds, std::function<void()> callback, engine::Node* node = nullptr);

  // ---- Files and geometry (MyHelpersMisc.cpp) ----

  /// The engine's writable folder for this application, ending with "/".
  static std::string getWritablePath();
  /// Euclidean distance of two points, single precision.
  static float getDistanceWithPoint(engine::Vec2 a, engine::Vec2 b);
};

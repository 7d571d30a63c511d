// The script player's timing: taps, holds and drags as press, moves and release at the frames they fall
// in, the other events at their times, and when the next thing is due.
#include "host/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace host {
namespace {

using Kind = HostEvent::Kind;

// Plays `events` with one advance() per frame time, writing "T: what" lines.
std::vector<std::string> play(const std::vector<HostEvent>& events, const std::vector<double>& frames) {
  ScriptPlayer player(events);
  std::vector<std::string> lines;
  // Shared by reference with both callbacks, so a line carries the time of the frame being played
  // and not the time written in the event: a tap at 0.25 is logged at 0.30.
  double now = 0;
  ScriptOutput out;
  out.touch = [&](TouchPhase phase, int id, engine::Vec2 p) {
    // A phase that is neither Began nor Moved is written as ended.
    const char* name = phase == TouchPhase::Began ? "began" : phase == TouchPhase::Moved ? "moved" : "ended";
    char line[96];
    std::snprintf(line, sizeof line, "%.2f: %d %s %g,%g", now, id, name, double(p.x), double(p.y));
    lines.push_back(line);
  };
  out.event = [&](const HostEvent& e) {
    char line[96];
    // The kind is written as its enum number, and an event without a file leaves a trailing space,
    // as in "event 2 " for the back key.
    std::snprintf(line, sizeof line, "%.2f: event %d %s", now, int(e.kind), e.file.c_str());
    lines.push_back(line);
  };
  for (double t : frames) {
    now = t;
    player.advance(t, out);
  }
  // The frame times must reach the last event and release, or this fails whatever lines were
  // gathered.
  EXPECT_TRUE(player.finished());
  return lines;
}

TEST(ScriptPlayerTest, GesturesBecomeTouchesAtTheFramesTheyFallIn) {
  // Frames 0.1 s apart. The press held for 0.45 s from 0.1 ends at 0.55 and so releases at 0.6;
  // the drag of 0.4 s from (0, 0) to (40, 80) is a quarter done one frame after its start, at (10,
  // 20).
  const std::vector<double> frames = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
  struct Case {
    const char* name;
    std::vector<HostEvent> events;
    std::vector<std::string> expected;
  } cases[] = {
      {"a tap releases on the next frame",
       {{Kind::Tap, 0.2, {5, 6}, {5, 6}, 0}},
       {"0.20: 1 began 5,6", "0.30: 1 ended 5,6"}},
      {"a tap between frames presses at the first frame after it",
       {{Kind::Tap, 0.25, {5, 6}, {5, 6}, 0}},
       {"0.30: 1 began 5,6", "0.40: 1 ended 5,6"}},
      {"a long press holds for its seconds",
       {{Kind::Tap, 0.1, {1, 2}, {1, 2}, 0.45}},
       {"0.10: 1 began 1,2", "0.60: 1 ended 1,2"}},
      {"a drag moves a step a frame along its line and releases at its end",
       {{Kind::Drag, 0.1, {0, 0}, {40, 80}, 0.4}},
       {"0.10: 1 began 0,0", "0.20: 1 moved 10,20", "0.30: 1 moved 20,40", "0.40: 1 moved 30,60",
        "0.50: 1 moved 40,80", "0.50: 1 ended 40,80"}},
      {"a drag of no time jumps to its end on the next frame",
       {{Kind::Drag, 0.3, {0, 0}, {9, 9}, 0}},
       {"0.30: 1 began 0,0", "0.40: 1 moved 9,9", "0.40: 1 ended 9,9"}},
      {"overlapping gestures get their own ids; other events play as they are",
       {{Kind::Tap, 0.1, {1, 1}, {1, 1}, 0.2},
        {Kind::Back, 0.2},
        {Kind::Tap, 0.2, {2, 2}, {2, 2}, 0},
        {Kind::Screenshot, 0.7, {}, {}, 0, "s.png"}},
       {"0.10: 1 began 1,1", "0.20: event 2 ", "0.20: 2 began 2,2", "0.30: 1 ended 1,1", "0.30: 2 ended 2,2",
        "0.70: event 5 s.png"}},
      {"several events due in one frame play in order",
       {{Kind::Background, 0.11}, {Kind::Foreground, 0.15}, {Kind::Back, 0.2}},
       {"0.20: event 0 ", "0.20: event 1 ", "0.20: event 2 "}},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.events, frames), c.expected) << c.name;
}

TEST(ScriptPlayerTest, TheNextDueTimeIsTheNextEventOrRelease) {
  ScriptPlayer player({{Kind::Tap, 0.5, {0, 0}, {0, 0}, 1.0}, {Kind::Back, 2}});
  // Callbacks that ignore their input: this test asks for times, not for touches.
  ScriptOutput out{[](TouchPhase, int, engine::Vec2) {}, [](const HostEvent&) {}};
  EXPECT_DOUBLE_EQ(player.nextDue(0), 0.5);
  player.advance(0.5, out);
  // 0.5 plus the hold of 1.0 s: the answer is a time on the script's clock, not a wait counted
  // from now.
  EXPECT_DOUBLE_EQ(player.nextDue(0.5), 1.5);  // the release comes before the back key
  player.advance(1.5, out);
  EXPECT_DOUBLE_EQ(player.nextDue(1.5), 2);
  // The tap is over by now, but the back key at 2 is still to come.
  EXPECT_FALSE(player.finished());
  player.advance(2, out);
  EXPECT_TRUE(player.finished());
  // With nothing left to play, the answer is a time too far off to be reached.
  EXPECT_GT(player.nextDue(2), 1e9);
}

}  // namespace
}  // namespace host

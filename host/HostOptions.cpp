// Command-line parsing for the desktop host, and the scripted events shared by options and script files.
#include "host/HostOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace host {
namespace {

// Upper bound in seconds, inclusive, for each time parseTime reads: event times, holds, drag
// lengths and --seconds. The error texts and the usage text spell 3600 or 0.25 out by hand, so a
// change here or to kDefaultDragSeconds has to be repeated there.
constexpr double kMaxTime = 3600;

bool parseNumber(const std::string& text, double* out) {
  // Without this check an empty text would read as 0, because strtod converts nothing and leaves
  // `end` on the terminator.
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "12abc" fails; isfinite turns away "inf", "nan" and values
  // that overflow, such as "1e999". `out` is written on success only.
  if (*end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A number outside the range is still stored before the answer is false: "3601" leaves 3601 in
// `out`. Callers must drop the result on false.
bool parseTime(const std::string& text, double* out) {
  return parseNumber(text, out) && *out >= 0 && *out <= kMaxTime;
}

bool parseFrame(const std::string& text, engine::Size* out) {
  // Splits at the first 'x': "640x1136" gives 640 and 1136. A missing side leaves an empty piece,
  // which parseNumber refuses. Fractions are accepted.
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  double w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), &w) || !parseNumber(text.substr(x + 1), &h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  *out = engine::Size(float(w), float(h));
  return true;
}

// "X,Y" in design points.
bool parsePoint(const std::string& text, engine::Vec2* out) {
  const size_t comma = text.find(',');
  double x = 0, y = 0;
  // The npos test comes first so that the substr calls below never run without a comma. A second
  // comma stays in the y piece and fails there, as in "1,2,3".
  if (comma == std::string::npos || !parseNumber(text.substr(0, comma), &x) ||
      !parseNumber(text.substr(comma + 1), &y) || std::abs(x) > 1e5 || std::abs(y) > 1e5) {
    return false;
  }
  *out = engine::Vec2(float(x), float(y));
  return true;
}

// "BODY@T" or "BODY@T+SECONDS": the body, the time and the seconds (unchanged when not given).
bool splitTimed(const std::string& text, std::string* body, double* at, double* seconds) {
  const size_t mark = text.rfind('@');
  if (mark == std::string::npos) return false;
  *body = text.substr(0, mark);
  std::string when = text.substr(mark + 1);
  // "1.5+2" gives 2 seconds and then shrinks `when` to "1.5". The plus sign of an exponent is
  // taken for this mark too, so "1e+2" is refused: "1e" is left as the time.
  const size_t plus = when.find('+');
  if (plus != std::string::npos) {
    if (!parseTime(when.substr(plus + 1), seconds)) return false;
    when.resize(plus);
  }
  return parseTime(when, at);
}

using Kind = HostEvent::Kind;

// Event names, as options take them after their dashes and script lines take them first.
constexpr std::pair<const char*, Kind> kEventNames[] = {
    {"background", Kind::Background},
    {"foreground", Kind::Foreground},
    {"back", Kind::Back},
    {"tap", Kind::Tap},
    {"drag", Kind::Drag},
    {"screenshot-at", Kind::Screenshot},
};

// Wants the bare name, exactly as in the table. Command-line callers strip the dashes first, while
// script words come as they are.
std::optional<Kind> eventKind(const std::string& name) {
  for (const auto& [text, kind] : kEventNames) {
    if (name == text) return kind;
  }
  return std::nullopt;
}

// The form an event's value takes, for the error lines.
const char* formOf(Kind kind) {
  switch (kind) {
    case Kind::Background:
    case Kind::Foreground:
    case Kind::Back:
      return "a time in seconds from 0 to 3600";
    case Kind::Tap:
      return "X,Y@T or X,Y@T+HOLD";
    case Kind::Drag:
      return "X1,Y1:X2,Y2@T or X1,Y1:X2,Y2@T+SECONDS";
    case Kind::Screenshot:
      return "FILE@T";
  }
  // Reached only by a value outside the enumerators, since each one returns above.
  return "";
}

// Whether the value reads as an event of that kind, filling it in.
bool readEventValue(const std::string& value, HostEvent* e) {
  std::string body;
  switch (e->kind) {
    case Kind::Background:
    case Kind::Foreground:
    case Kind::Back:
      return parseTime(value, &e->at);
    case Kind::Tap:
      if (!splitTimed(value, &body, &e->at, &e->hold) || !parsePoint(body, &e->from)) return false;
      // Both ends are set, so a tap carries the same point in `to` as in `from`.
      e->to = e->from;
      return true;
    case Kind::Drag: {
      // Set before splitting, because splitTimed leaves the seconds alone when there is no '+':
      // "10,20:30,40@1" keeps 0.25, while "@1+2" replaces it with 2.
      e->hold = kDefaultDragSeconds;
      if (!splitTimed(value, &body, &e->at, &e->hold)) return false;
      const size_t colon = body.find(':');
      return colon != std::string::npos && parsePoint(body.substr(0, colon), &e->from) &&
             parsePoint(body.substr(colon + 1), &e->to);
    }
    case Kind::Screenshot:
      // A screenshot has no duration, so `hold` serves only to catch one: "a.png@1+2" parses but
      // is refused for its 2.
      return splitTimed(value, &e->file, &e->at, &e->hold) && !e->file.empty() && e->hold == 0;
  }
  return false;
}

// An event of a known kind from its value; nullopt with `error` saying what was wanted.
std::optional<HostEvent> parseEvent(Kind kind, const std::string& name, const std::string& value,
                                    std::string* error) {
  // The kind has to be in place before reading, as readEventValue chooses the form by it. The
  // other fields keep their defaults, so a half-filled event is dropped here on failure.
  HostEvent e{kind, 0};
  if (readEventValue(value, &e)) return e;
  *error = name + " wants " + formOf(kind) + ", got \"" + value + "\"";
  return std::nullopt;
}

}  // namespace

// Events go out in file order, unsorted; parseHostOptions sorts after all arguments are read.
// Those from lines before a bad one stay in `events` when the answer is false.
bool parseScript(const std::string& text, const std::string& name, std::vector<HostEvent>* events,
                 std::string* error) {
  std::istringstream lines(text);
  std::string line;
  // The count rises for blank and comment lines too, so the number in an error matches the line in
  // the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t hash = line.find('#');
    // Cuts at a '#' anywhere in the line, even inside a value, so a script cannot name a
    // screenshot file containing one.
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string event, value, extra;
    if (!(words >> event)) continue;  // blank or comment only
    const std::string place = name + ":" + std::to_string(number) + ": ";
    if (!(words >> value)) {
      *error = place + event + " needs a value";
      return false;
    }
    // Words split at whitespace, so a value with a space, such as "10, 20@1", ends up here.
    if (words >> extra) {
      *error = place + "one event a line, and no spaces inside its value: \"" + extra + "\" is left over";
      return false;
    }
    const std::optional<Kind> kind = eventKind(event);
    if (!kind) {
      *error = place + "unknown event \"" + event + "\"";
      return false;
    }
    std::string why;
    const std::optional<HostEvent> parsed = parseEvent(*kind, event, value, &why);
    if (!parsed) {
      *error = place + why;
      return false;
    }
    events->push_back(*parsed);
  }
  return true;
}

std::string hostUsage() {
  return "usage: solitaire-host [--window] [--assets DIR] [--settings FILE] [--writable DIR] [--frame WxH]\n"
         "                      [--language ja|en] [--seconds S] [--fast] [--screenshot FILE]\n"
         "                      [--tap X,Y@T[+HOLD]] [--drag X1,Y1:X2,Y2@T[+SECONDS]] [--back T]\n"
         "                      [--background T] [--foreground T] [--screenshot-at FILE@T] [--script FILE]\n"
         "  --window: show the screen in a window (mouse for touches, Escape or Backspace for the back key,\n"
         "  sound when a device exists) and run until it is closed (or --seconds S).\n"
         "  Events, at T seconds into the run (each repeatable): --tap presses at design point X,Y (origin\n"
         "  bottom left) and releases on the next frame or HOLD seconds later; --drag moves from one point "
         "to\n"
         "  the other over SECONDS (0.25 by default); --back presses the back key; --background and\n"
         "  --foreground send the app to the background and bring it back; --screenshot-at writes a PNG.\n"
         "  --script FILE: the same events one a line without the dashes (\"tap 320,568@1\"), # comments.\n"
         "  Headless, the run ends once the first game plays and every event has been played.\n";
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with dashes, and moves `i`
    // past it so the loop does not read it again as an option. `a` still refers to the option,
    // which the error lines rely on.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    // Names without dashes give no kind, so a plain "tap" ends as an unknown argument.
    const std::optional<Kind> event = a.rfind("--", 0) == 0 ? eventKind(a.substr(2)) : std::nullopt;
    if (a == "--fast") {
      o.fast = true;
    } else if (a == "--window") {
      o.mode = HostMode::Window;
    } else if (a == "--assets") {
      if (!value(&o.assetRoot)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(&o.settingsFile)) return std::nullopt;
    } else if (a == "--writable") {
      if (!value(&o.writablePath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(&o.screenshotFile)) return std::nullopt;
      // An empty name means "no screenshot" in HostOptions, so accepting it would silently drop
      // the request.
      if (o.screenshotFile.empty()) {
        *error = "--screenshot wants a file name";
        return std::nullopt;
      }
    } else if (a == "--frame") {
      if (!value(&v)) return std::nullopt;
      if (!parseFrame(v, &o.frameSize)) {
        *error = "--frame wants WIDTHxHEIGHT in pixels, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--language") {
      if (!value(&v)) return std::nullopt;
      if (v != "ja" && v != "en") {
        *error = "--language wants ja or en, got \"" + v + "\"";
        return std::nullopt;
      }
      o.language = v;
    } else if (a == "--seconds") {
      if (!value(&v)) return std::nullopt;
      if (!parseTime(v, &o.seconds)) {
        *error = "--seconds wants a number from 0 to 3600, got \"" + v + "\"";
        return std::nullopt;
      }
      // Kept apart from the value because `seconds` has a default: a window run needs to tell a
      // given 3 from the default 3.
      o.secondsGiven = true;
    } else if (a == "--script") {
      if (!value(&v)) return std::nullopt;
      std::ifstream in(v, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // Tests the file stream, not `text`: inserting an empty file marks `text` as failed, yet an
      // empty script is valid and adds no events.
      if (!in) {
        *error = "--script cannot read \"" + v + "\"";
        return std::nullopt;
      }
      if (!parseScript(text.str(), v, &o.events, error)) return std::nullopt;
    } else if (event) {
      if (!value(&v)) return std::nullopt;
      // Passes the name with its dashes, so the error reads "--tap wants ..." where a script's
      // reads "tap wants ...".
      const std::optional<HostEvent> parsed = parseEvent(*event, a, v, error);
      if (!parsed) return std::nullopt;
      o.events.push_back(*parsed);
    } else {
      *error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Played in time order; events at the same moment keep the order given.
  std::stable_sort(o.events.begin(), o.events.end(),
                   [](const HostEvent& a, const HostEvent& b) { return a.at < b.at; });
  return o;
}

}  // namespace host

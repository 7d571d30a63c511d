// Command-line parsing for the desktop host.
#include "host/HostOptions.h"

#include <algorithm>
#include <cstdlib>

namespace host {
namespace {

bool parseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !(v == v)) return false;
  *out = v;
  return true;
}

bool parseFrame(const std::string& text, engine::Size* out) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  double w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), &w) || !parseNumber(text.substr(x + 1), &h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  *out = engine::Size(float(w), float(h));
  return true;
}

// The event an option names (one of the three event options).
HostEvent::Kind eventKind(const std::string& option) {
  if (option == "--background") return HostEvent::Kind::Background;
  if (option == "--foreground") return HostEvent::Kind::Foreground;
  return HostEvent::Kind::Back;
}

}  // namespace

std::string hostUsage() {
  return "usage: solitaire-host [--assets DIR] [--settings FILE] [--writable DIR] [--frame WxH]\n"
         "                      [--language ja|en] [--seconds S] [--fast] [--screenshot FILE]\n"
         "                      [--background T] [--foreground T] [--back T]...\n"
         "  --background T / --foreground T: send the app to the background / bring it back T seconds\n"
         "  into the run (repeatable); --back T: press the back key T seconds into the run (repeatable).\n"
         "  The run ends at the top screen once every event has been played.\n";
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--fast") {
      o.fast = true;
    } else if (a == "--assets") {
      if (!value(&o.assetRoot)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(&o.settingsFile)) return std::nullopt;
    } else if (a == "--writable") {
      if (!value(&o.writablePath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(&o.screenshotFile)) return std::nullopt;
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
      if (!parseNumber(v, &o.seconds) || o.seconds < 0 || o.seconds > 3600) {
        *error = "--seconds wants a number from 0 to 3600, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--background" || a == "--foreground" || a == "--back") {
      if (!value(&v)) return std::nullopt;
      double at = 0;
      if (!parseNumber(v, &at) || at < 0 || at > 3600) {
        *error = a + " wants a time in seconds from 0 to 3600, got \"" + v + "\"";
        return std::nullopt;
      }
      o.events.push_back(HostEvent{eventKind(a), at});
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

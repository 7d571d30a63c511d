// Reading the sheet manifest: one statement per line, expanded into plain frame and sound lists.
#include "SheetManifest.h"

#include <charconv>
#include <set>
#include <sstream>

namespace sheets {
namespace {

// Everything from the first "#" on is cut, even in the middle of a word, so no name or text can
// hold that sign. Without a "#", find gives npos and substr keeps the whole line. A blank or
// comment line gives an empty list, which Reader::line accepts.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The whole word has to be used up: "12.5" gives 12.5, while "12pt" stops at "p", leaves `end`
// short of the word's end and gives nullopt. An empty word fails as well.
std::optional<float> number(const std::string& word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// As strict as number(): "1.5" stops at the point and is refused, and so is a value too large for
// an int.
std::optional<int> integer(const std::string& word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Fills the one "%d" or "%0Nd" of a format with a number; nullopt when the format has none.
// NOTE: done by hand rather than through printf, so a manifest can never pass other conversions.
std::optional<std::string> fillNumber(const std::string& format, int value) {
  const size_t at = format.find('%');
  if (at == std::string::npos) return std::nullopt;
  // Walks past the "%" and an optional "0N". "%02d" sets widthDigits to 2, so 7 becomes "07" and
  // 123 stays "123"; "%d" leaves it 0 and pads nothing. A width without the leading 0, as in
  // "%2d", is refused at the check for "d".
  size_t end = at + 1;
  int widthDigits = 0;
  if (end < format.size() && format[end] == '0') {
    ++end;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
      widthDigits = widthDigits * 10 + (format[end] - '0');
      ++end;
    }
  }
  if (end >= format.size() || format[end] != 'd') return std::nullopt;
  std::string digits = std::to_string(value);
  while (static_cast<int>(digits.size()) < widthDigits) digits.insert(digits.begin(), '0');
  // Text on both sides of the conversion is kept, and a second "%" further on stays as it is.
  return format.substr(0, at) + digits + format.substr(end + 1);
}

// Turns the two typed characters, backslash and n, into one line break. The search goes on at + 1,
// just behind the break put in.
std::string unescapeBreaks(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

// Builds the manifest one statement at a time. Feed the lines in file order through line(), since
// frames go to the newest sheet and take the latest deck, then call resolveThumbnails() once at
// the end. After a false from either, `error` and `lineNumber` tell what failed and where.
class Reader {
 public:
  bool line(const std::vector<std::string>& w);
  /// Points each thumbnail at the frame it shows, once every sheet is read.
  bool resolveThumbnails();
  // Advanced by parseManifest; resolveThumbnails sets it back to a thumbnail's own line so that a
  // late error still names the right place.
  int lineNumber = 0;
  std::string error;
  Manifest manifest;

 private:
  // Answers false so that a statement can store its message and stop in one return.
  bool fail(const std::string& message) {
    error = message;
    return false;
  }
  // Takes the frame by value, which lets frames, range, digits and cards reuse one FrameSpec as a
  // template: what add fills in does not leak back into it.
  bool add(FrameSpec frame);
  bool size(const std::string& w, const std::string& h, FrameSpec& frame);
  bool sheet(const std::vector<std::string>& w);
  bool frame(const std::vector<std::string>& w);
  bool frames(const std::vector<std::string>& w);
  bool range(const std::vector<std::string>& w);
  bool digits(const std::vector<std::string>& w);
  bool cards(const std::vector<std::string>& w);
  bool sound(const std::vector<std::string>& w);
  bool deck(const std::vector<std::string>& w);
  // Frame names of the current sheet, emptied when the next one starts.
  std::set<std::string> mNames;
  // Stays in force across sheets until another deck statement replaces it.
  std::string mDeck;
  // Holds indexes, not pointers, because the sheet and frame vectors may move their elements as
  // they grow.
  struct Pending {
    size_t sheet, frame;
    int line;
  };
  std::vector<Pending> mThumbnails;
};

bool Reader::line(const std::vector<std::string>& w) {
  if (w.empty()) return true;
  const std::string& kind = w[0];
  if (kind == "sheet") return sheet(w);
  if (kind == "sound") return sound(w);
  if (kind == "deck") return deck(w);
  // The statements below append to manifest.sheets.back(), which needs a sheet to exist; sheet,
  // sound and deck do not, so they are handled first.
  if (manifest.sheets.empty()) return fail("\"" + kind + "\" before the first sheet");
  if (kind == "frame") return frame(w);
  if (kind == "frames") return frames(w);
  if (kind == "range") return range(w);
  if (kind == "digits") return digits(w);
  if (kind == "cards") return cards(w);
  return fail("unknown statement \"" + kind + "\"");
}

bool Reader::add(FrameSpec frame) {
  if (!mNames.insert(frame.name).second) return fail("frame " + frame.name + " twice in one sheet");
  if (frame.style == FrameStyle::CardFace || frame.style == FrameStyle::CardBack) {
    if (mDeck.empty()) return fail("card frame " + frame.name + " before a deck statement");
    frame.deck = mDeck;
  }
  // For a picture style this makes the frame's name its variant as well.
  if (frame.text.empty()) frame.text = frame.name;
  // Noted before the push, while the frame count still equals the index the new frame is about to
  // get.
  if (frame.style == FrameStyle::Thumbnail)
    mThumbnails.push_back({manifest.sheets.size() - 1, manifest.sheets.back().frames.size(), lineNumber});
  manifest.sheets.back().frames.push_back(std::move(frame));
  return true;
}

bool Reader::resolveThumbnails() {
  for (const Pending& p : mThumbnails) {
    FrameSpec& thumb = manifest.sheets[p.sheet].frames[p.frame];
    lineNumber = p.line;
    // Splits at the first slash, so "02_Common/a/b" means frame "a/b" of sheet "02_Common".
    const size_t slash = thumb.text.find('/');
    if (slash == std::string::npos) return fail("thumb " + thumb.name + " needs SHEET/FRAME");
    const std::string sheet = thumb.text.substr(0, slash), name = thumb.text.substr(slash + 1);
    for (const SheetSpec& s : manifest.sheets) {
      if (s.name != sheet) continue;
      for (const FrameSpec& f : s.frames) {
        if (f.name != name) continue;
        // Refusing thumbnails of thumbnails rules out chains and a frame that shows itself.
        if (f.style == FrameStyle::Thumbnail) return fail("thumb " + thumb.name + " shows another thumbnail");
        // A copy of its own, so the thumbnail does not depend on where the shown frame is stored.
        thumb.shows = std::make_shared<const FrameSpec>(f);
      }
    }
    if (!thumb.shows)
      return fail("thumb " + thumb.name + " shows " + thumb.text + ", which is not in the manifest");
  }
  return true;
}

bool Reader::size(const std::string& w, const std::string& h, FrameSpec& frame) {
  const auto width = number(w), height = number(h);
  if (!width || !height || *width <= 0 || *height <= 0) return fail("bad frame size " + w + " x " + h);
  frame.width = *width;
  frame.height = *height;
  return true;
}

bool Reader::sheet(const std::vector<std::string>& w) {
  if (w.size() != 2) return fail("sheet needs one name");
  for (const SheetSpec& s : manifest.sheets) {
    if (s.name == w[1]) return fail("sheet " + w[1] + " twice");
  }
  manifest.sheets.push_back(SheetSpec{w[1], {}});
  // Names have to be unique within one sheet, so the same name may return in the next.
  mNames.clear();
  return true;
}

bool Reader::frame(const std::vector<std::string>& w) {
  if (w.size() < 5) return fail("frame needs NAME W H STYLE");
  FrameSpec f;
  f.name = w[1];
  if (!size(w[2], w[3], f)) return false;
  const auto style = styleFromWord(w[4]);
  if (!style) return fail("unknown style " + w[4]);
  f.style = *style;
  // Words are joined with single blanks: "Play   now" in the manifest becomes "Play now". Without
  // any text the string stays empty and add() puts the name there.
  for (size_t i = 5; i < w.size(); ++i) f.text += (i > 5 ? " " : "") + w[i];
  f.text = unescapeBreaks(f.text);
  return add(std::move(f));
}

bool Reader::frames(const std::vector<std::string>& w) {
  if (w.size() < 5) return fail("frames needs W H STYLE NAME...");
  FrameSpec f;
  if (!size(w[1], w[2], f)) return false;
  const auto style = styleFromWord(w[3]);
  if (!style) return fail("unknown style " + w[3]);
  f.style = *style;
  for (size_t i = 4; i < w.size(); ++i) {
    f.name = w[i];
    // f.text stays empty here because add() works on a copy; that is why every frame gets its own
    // name as text instead of the first one's.
    if (!add(f)) return false;
  }
  return true;
}

bool Reader::range(const std::vector<std::string>& w) {
  if (w.size() != 7) return fail("range needs FORMAT FIRST LAST W H STYLE");
  const auto first = integer(w[2]), last = integer(w[3]);
  // Equal ends are fine and give one frame. As a reversed range is refused, the loop below runs at
  // least once and so the format is always checked.
  if (!first || !last || *first > *last) return fail("bad range " + w[2] + " to " + w[3]);
  FrameSpec f;
  if (!size(w[4], w[5], f)) return false;
  const auto style = styleFromWord(w[6]);
  if (!style) return fail("unknown style " + w[6]);
  f.style = *style;
  for (int n = *first; n <= *last; ++n) {
    const auto name = fillNumber(w[1], n);
    if (!name) return fail("range format " + w[1] + " has no %d");
    f.name = *name;
    // "range back_%02d 0 2 40 60 back" gives back_00, back_01 and back_02 with designs 0, 1 and 2.
    f.design = n;
    if (!add(f)) return false;
  }
  return true;
}

bool Reader::digits(const std::vector<std::string>& w) {
  if (w.size() < 4) return fail("digits needs PATTERN W H [MARK...]");
  const std::string& pattern = w[1];
  // Looks for a plain "%d", not a padded form, since words such as "colon" are put in its place
  // too.
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return fail("digit pattern " + pattern + " has no %d");
  FrameSpec f;
  if (!size(w[2], w[3], f)) return false;
  f.style = FrameStyle::Digit;
  // Refills the shared template and adds a copy of it. Pattern "num_%d" with the word "colon" and
  // the sign ":" gives frame "num_colon" showing ":".
  auto named = [&](const std::string& word, const std::string& shown) {
    f.name = pattern.substr(0, at) + word + pattern.substr(at + 2);
    f.text = shown;
    return add(f);
  };
  for (int d = 0; d <= 9; ++d) {
    if (!named(std::to_string(d), std::to_string(d))) return false;
  }
  // Marks are spelled as words because a literal "#" in the manifest would start a comment.
  static const std::vector<std::pair<std::string, std::string>> kMarks = {
      {"colon", ":"}, {"period", "."}, {"sharp", "#"}, {"slash", "/"}, {"minus", "-"}};
  for (size_t i = 4; i < w.size(); ++i) {
    bool known = false;
    for (const auto& [word, shown] : kMarks) {
      if (word != w[i]) continue;
      known = true;
      if (!named(word, shown)) return false;
    }
    if (!known) return fail("unknown digit mark " + w[i]);
  }
  return true;
}

bool Reader::cards(const std::vector<std::string>& w) {
  if (w.size() != 3) return fail("cards needs W H");
  FrameSpec f;
  if (!size(w[1], w[2], f)) return false;
  f.style = FrameStyle::CardFace;
  const std::string letters = "shcd";
  // Adds 4 x 13 = 52 frames, from crd_s_1 to crd_d_13. Without a deck statement before it, the
  // first add() already fails.
  for (size_t s = 0; s < letters.size(); ++s) {
    for (int n = 1; n <= 13; ++n) {
      f.name = std::string("crd_") + letters[s] + "_" + std::to_string(n);
      f.text = f.name;
      if (!add(f)) return false;
    }
  }
  return true;
}

// Applies to the card frames added from here on; earlier ones keep the path that add() copied into
// them.
bool Reader::deck(const std::vector<std::string>& w) {
  if (w.size() != 2) return fail("deck needs one path");
  mDeck = w[1];
  return true;
}

bool Reader::sound(const std::vector<std::string>& w) {
  if (w.size() != 4) return fail("sound needs ID SECONDS FREQUENCY");
  const auto seconds = number(w[2]), frequency = number(w[3]);
  // Frequency 0 is allowed, as it means silence, but a length of 0 is not.
  if (!seconds || !frequency || *seconds <= 0 || *frequency < 0) return fail("bad sound " + w[1]);
  // The id becomes a file name, <id>.ogg, in the sound folder, so a dot or slash would change the
  // extension or the folder.
  if (w[1].find_first_of("./") != std::string::npos) return fail("sound id " + w[1] + " is not a plain id");
  for (const SoundSpec& s : manifest.sounds) {
    if (s.id == w[1]) return fail("sound " + w[1] + " twice");
  }
  manifest.sounds.push_back(SoundSpec{w[1], *seconds, *frequency});
  return true;
}

}  // namespace

// The match is exact and minds case: "panel" is known, "Panel" is not. A new FrameStyle needs a
// row here before a manifest can use it.
std::optional<FrameStyle> styleFromWord(const std::string& word) {
  static const std::vector<std::pair<std::string, FrameStyle>> kStyles = {
      {"panel", FrameStyle::Panel},         {"caption", FrameStyle::Caption},
      {"button", FrameStyle::Button},       {"digit", FrameStyle::Digit},
      {"card", FrameStyle::CardFace},       {"back", FrameStyle::CardBack},
      {"spot", FrameStyle::Spot},           {"background", FrameStyle::Background},
      {"icon", FrameStyle::Icon},           {"clear", FrameStyle::Clear},
      {"plate", FrameStyle::Plate},         {"dealpage", FrameStyle::DealPage},
      {"square", FrameStyle::DealSquare},   {"medal", FrameStyle::Medal},
      {"tile", FrameStyle::Tile},           {"dot", FrameStyle::Dot},
      {"figure", FrameStyle::Figure},       {"avatar", FrameStyle::Avatar},
      {"symbol", FrameStyle::Symbol},       {"switch", FrameStyle::Switch},
      {"stock", FrameStyle::StockPosition}, {"thumb", FrameStyle::Thumbnail},
      {"campaign", FrameStyle::Campaign}};
  for (const auto& [name, style] : kStyles) {
    if (name == word) return style;
  }
  return std::nullopt;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string* error) {
  Reader reader;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so that N in the message matches the line in the text.
    ++reader.lineNumber;
    if (reader.line(words(line))) continue;
    if (error != nullptr) *error = "line " + std::to_string(reader.lineNumber) + ": " + reader.error;
    return std::nullopt;
  }
  // Has to wait until all lines are read, since a thumbnail may show a frame of a later sheet.
  if (!reader.resolveThumbnails()) {
    if (error != nullptr) *error = "line " + std::to_string(reader.lineNumber) + ": " + reader.error;
    return std::nullopt;
  }
  // The explicit move is needed because a member of a local object would otherwise be copied on
  // return.
  return std::move(reader.manifest);
}

}  // namespace sheets

// Sheet descriptions: frame rectangles, offsets and sizes from texture-packer property lists.
#include "engine/resources/SheetReader.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Value.h"
#include "engine/resources/Files.h"
#include "engine/storage/Plist.h"

namespace engine {
namespace {

// Turns property-list text into frames and image names, then finds the image and checks the frames
// against its size. parseSheet hands the frames dict to readFrames, which picks a key layout for
// each frame and uses the text parsers for values such as "{{1,2},{3,4}}". Failures come back as
// false or an empty optional, with the message written through fail. sheetImagePath and
// framesFitImage work on a finished description, so parseSheet has to succeed first.
std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// The whole text must be consumed, so "12px" is refused, and the finite check refuses "inf" and
// "nan", which strtod accepts.
std::optional<float> parseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return static_cast<float>(value);
}

// "{a,b}" (blanks already removed) → the two numbers.
std::optional<std::pair<float, float>> parsePair(const std::string& text) {
  // The shortest valid pair, "{1,2}", has five characters.
  if (text.size() < 5 || text.front() != '{' || text.back() != '}') return std::nullopt;
  const std::string inner = text.substr(1, text.size() - 2);
  const size_t comma = inner.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto a = parseNumber(inner.substr(0, comma));
  // Only the first comma splits, so "{1,2,3}" leaves "2,3" here and parseNumber refuses it.
  auto b = parseNumber(inner.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// The fields every format stores, read from one frame's dict.
struct FrameFields {
  const char* rect;
  const char* offset;
  const char* rotated;
  const char* sourceSize;
};
// The two layouts differ only in key names, so readTextFrame serves both through these tables.
constexpr FrameFields kFormat2{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameFields kFormat3{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

// Answers false so that a bool function can report and leave in one statement; parseSheet ignores
// the result and returns nullopt itself. A null error pointer just drops the message.
bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// The rectangle is required. A null offset or source size is passed over, but one that is present
// and malformed fails the frame.
bool readTextFrame(const VarMap& dict, const FrameFields& fields, SheetFrame& frame, std::string* error) {
  auto rect = parseRectText(lookup(dict, fields.rect).asString());
  if (!rect) return fail(error, "frame " + frame.name + " has no usable \"" + fields.rect + "\"");
  frame.rect = *rect;
  frame.rotated = lookup(dict, fields.rotated).asBool();
  const Var& offset = lookup(dict, fields.offset);
  if (!offset.isNull()) {
    auto point = parsePointText(offset.asString());
    if (!point) return fail(error, "frame " + frame.name + " has a malformed \"" + fields.offset + "\"");
    frame.offset = *point;
  }
  // Without a source size the picture counts as untrimmed, so its original size is the rectangle's
  // own.
  frame.originalSize = frame.rect.size;
  const Var& source = lookup(dict, fields.sourceSize);
  if (!source.isNull()) {
    auto size = parseSizeText(source.asString());
    if (!size) return fail(error, "frame " + frame.name + " has a malformed \"" + fields.sourceSize + "\"");
    frame.originalSize = *size;
  }
  return true;
}

// The oldest format: plain numbers, never rotated.
bool readNumberFrame(const VarMap& dict, SheetFrame& frame) {
  auto number = [&dict](const char* key) { return lookup(dict, key).asFloat(); };
  frame.rect = Rect(number("x"), number("y"), number("width"), number("height"));
  frame.offset = Vec2(number("offsetX"), number("offsetY"));
  // The sign is dropped, so a stored width of -64 counts as 64.
  frame.originalSize = Size(std::fabs(number("originalWidth")), std::fabs(number("originalHeight")));
  if (frame.originalSize == Size()) frame.originalSize = frame.rect.size;
  return true;
}

// The layout is chosen by the keys present in each frame, not by a format number. textureRect is
// tested first, so a dict that also has "frame" is read with kFormat3.
bool readFrame(const VarMap& dict, SheetFrame& frame, std::string* error) {
  if (dict.count("textureRect")) return readTextFrame(dict, kFormat3, frame, error);
  if (dict.count("frame")) return readTextFrame(dict, kFormat2, frame, error);
  if (dict.count("x") && dict.count("width")) return readNumberFrame(dict, frame);
  return fail(error, "frame " + frame.name + " has no rectangle");
}

// Frames are appended as they are read, so a failure leaves the earlier ones in sheet; parseSheet
// then discards the whole description.
bool readFrames(const VarMap& frames, SheetDescription& sheet, std::string* error) {
  for (const auto& [name, value] : frames) {
    if (value.type() != Var::Type::Map) return fail(error, "frame " + name + " is not a dict");
    SheetFrame frame;
    frame.name = name;
    if (!readFrame(value.asMap(), frame, error)) return false;
    // Checked here once for every layout, since the number and text parsers accept negative
    // values. A size of zero passes.
    if (frame.rect.size.width < 0 || frame.rect.size.height < 0)
      return fail(error, "frame " + name + " has a negative size");
    sheet.frames.push_back(frame);
    // Each alias becomes a full copy of the frame under its own name, so a frame with two named
    // aliases adds three entries. Empty names are skipped.
    for (const Var& alias : lookup(value.asMap(), "aliases").asList()) {
      SheetFrame copy = frame;
      copy.name = alias.asString();
      if (!copy.name.empty()) sheet.frames.push_back(copy);
    }
  }
  return true;
}

// Keeps the trailing slash so that a file name can be appended directly: "a/b.plist" gives "a/",
// and a path without a slash gives "".
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<Vec2> parsePointText(const std::string& text) {
  auto pair = parsePair(withoutBlanks(text));
  if (!pair) return std::nullopt;
  return Vec2(pair->first, pair->second);
}

std::optional<Size> parseSizeText(const std::string& text) {
  auto pair = parsePair(withoutBlanks(text));
  if (!pair) return std::nullopt;
  return Size(pair->first, pair->second);
}

std::optional<Rect> parseRectText(const std::string& text) {
  const std::string compact = withoutBlanks(text);
  if (compact.size() < 2 || compact.front() != '{' || compact.back() != '}') return std::nullopt;
  const std::string inner = compact.substr(1, compact.size() - 2);
  const size_t split = inner.find("},{");
  if (split == std::string::npos) return std::nullopt;
  // For "{{1,2},{3,4}}" inner is "{1,2},{3,4}" and split is 4. Taking split + 1 characters keeps
  // the first closing brace, and starting at split + 2 skips the comma, so both halves are
  // complete pairs for parsePair.
  auto origin = parsePair(inner.substr(0, split + 1));
  auto size = parsePair(inner.substr(split + 2));
  if (!origin || !size) return std::nullopt;
  return Rect(origin->first, origin->second, size->first, size->second);
}

std::optional<SheetDescription> parseSheet(const std::string& plistText, std::string* error) {
  std::string parseError;
  std::optional<Var> root = Plist::parse(plistText, &parseError);
  if (!root) {
    fail(error, "not a property list: " + parseError);
    return std::nullopt;
  }
  const VarMap& top = root->asMap();
  const Var& frames = lookup(top, "frames");
  // An empty frames dict fails like a missing one, so a returned description came from at least
  // one frame.
  if (frames.type() != Var::Type::Map || frames.asMap().empty()) {
    fail(error, "no \"frames\" dict");
    return std::nullopt;
  }
  SheetDescription sheet;
  if (!readFrames(frames.asMap(), sheet, error)) return std::nullopt;
  const VarMap& metadata = lookup(top, "metadata").asMap();
  for (const char* key : {"textureFileName", "realTextureFileName"}) {
    std::string name = lookup(metadata, key).asString();
    if (!name.empty()) sheet.imageNames.push_back(std::move(name));
  }
  return sheet;
}

std::string sheetImagePath(const std::string& plistFullPath, const SheetDescription& sheet) {
  Files& files = Files::instance();
  // NOTE: only the file name of the metadata's entry counts: a downloaded description must not
  // point outside its own folder.
  for (const std::string& name : sheet.imageNames) {
    const std::string named = baseName(name);
    // An entry ending in a slash has an empty base name, and the dot names mean folders, so none
    // of them can name an image.
    if (named.empty() || named == "." || named == "..") continue;
    const std::string beside = folderOf(plistFullPath) + named;
    if (files.isFile(beside)) return beside;
  }
  // Reached when no metadata name exists beside the description. The text is cut at the last
  // ".plist", so "a/hero.plist" becomes "a/hero.png".
  const size_t dot = plistFullPath.rfind(".plist");
  if (dot == std::string::npos) return "";
  const std::string sameName = plistFullPath.substr(0, dot) + ".png";
  return files.isFile(sameName) ? sameName : "";
}

bool framesFitImage(const SheetDescription& sheet, int width, int height, std::string* error) {
  for (const SheetFrame& frame : sheet.frames) {
    // Width and height swap for a rotated frame: one shown as 10 by 20 covers 20 by 10 pixels, so
    // at x 50 it ends at 70 and fails in an image 64 wide. Touching the edge exactly is allowed.
    const Size area = frame.rotated ? Size(frame.rect.size.height, frame.rect.size.width) : frame.rect.size;
    const bool inside = frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 &&
                        frame.rect.origin.x + area.width <= static_cast<float>(width) &&
                        frame.rect.origin.y + area.height <= static_cast<float>(height);
    if (!inside) return fail(error, "frame " + frame.name + " lies outside the image");
  }
  return true;
}

}  // namespace engine

// Property-list reading: a small XML reader that knows only what property lists use.
#include "engine/storage/Plist.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Utf8Codec.h"

namespace engine {
namespace {

// NOTE: nesting is bounded so that a hostile file cannot overflow the stack.
constexpr int kMaxDepth = 200;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only ASCII name characters count, and a name may start with any of them. Tag names and attribute
// names are both scanned with this.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// Strips blanks at both ends. For all-blank text the two indexes meet and the result is empty,
// which the number readers then reject through their first == last test.
std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Only a is folded to lower case, so b must be given in lower case already.
bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const char x = static_cast<char>(a[i] >= 'A' && a[i] <= 'Z' ? a[i] - 'A' + 'a' : a[i]);
    if (x != b[i]) return false;
  }
  // Both strings must end together: "in" against "inf" stops with b unfinished, and "infx" stops
  // with a unfinished, so neither matches.
  return i == a.size() && b[i] == 0;
}

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// One opening tag. When selfClosing is set there is no end tag in the text, so a caller must not
// go on to read content or an end tag.
struct Tag {
  std::string name;
  bool selfClosing = false;
};

// A recursive-descent parser over one text with a single cursor, mPos. The bool methods advance
// the cursor past what they accept, or record a message through fail() and return false, which
// each caller passes straight up; nothing backtracks or resumes after a failure. An instance is
// good for one document() call, as nothing resets the cursor or the error.
class Reader {
 public:
  explicit Reader(const std::string& text) : mText(text) {}

  std::optional<Var> document();
  const std::string& error() const { return mError; }

 private:
  bool atEnd() const { return mPos >= mText.size(); }
  // Compares at the cursor without moving it. At the end of the text it is false for any non-empty
  // s, so no separate atEnd() check is needed; mPos must not exceed the text size, or compare
  // would throw.
  bool startsWith(const char* s) const {
    return mText.compare(mPos, std::char_traits<char>::length(s), s) == 0;
  }
  bool fail(const std::string& message);
  int lineAt(size_t pos) const;

  bool skipUntil(const char* terminator, const char* what);
  bool skipDoctype();
  bool skipMisc();
  bool readStartTag(Tag& tag);
  bool readEndTag(const std::string& name);
  bool readText(const std::string& element, std::string& out);
  bool readEntity(std::string& out);

  bool readValue(Var& out, int depth);
  bool readValueOf(const Tag& tag, Var& out, int depth);
  bool readDict(const Tag& tag, Var& out, int depth);
  bool readArray(const Tag& tag, Var& out, int depth);
  bool readInteger(const std::string& text, Var& out);
  bool readReal(const std::string& text, Var& out);
  bool readData(const std::string& text, Var& out);
  bool readEmpty(const Tag& tag);

  // Held by reference, so the text must outlive the reader.
  const std::string& mText;
  size_t mPos = 0;
  std::string mError;
};

// Keeps the first message only, so a later failure cannot hide the original cause. Returning false
// lets callers write "return fail(...)". The line number comes from the cursor at the moment of
// the call, so where mPos stands before failing decides which line is reported.
bool Reader::fail(const std::string& message) {
  if (mError.empty()) mError = "line " + std::to_string(lineAt(mPos)) + ": " + message;
  return false;
}

// Counts line feeds before pos, starting from 1. It rescans from the beginning, which is
// affordable because only the first failure asks for it.
int Reader::lineAt(size_t pos) const {
  int line = 1;
  for (size_t i = 0; i < pos && i < mText.size(); ++i) line += mText[i] == '\n' ? 1 : 0;
  return line;
}

// Leaves the cursor just after the terminator. When there is none the cursor stays at the
// construct's opening, so the error names the line where it began.
bool Reader::skipUntil(const char* terminator, const char* what) {
  const size_t end = mText.find(terminator, mPos);
  if (end == std::string::npos) return fail(std::string("unterminated ") + what);
  mPos = end + std::char_traits<char>::length(terminator);
  return true;
}

// Skips "<!DOCTYPE ...>", including a bracketed internal subset and quoted literals.
bool Reader::skipDoctype() {
  // Depth of the internal subset. The '>' that ends a declaration such as <!ELEMENT a ANY> inside
  // the brackets must not end the DOCTYPE itself.
  int brackets = 0;
  for (mPos += 9; !atEnd(); ++mPos) {
    const char c = mText[mPos];
    if (c == '"' || c == '\'') {
      // Jumps to the matching quote so that a '>' or bracket inside a literal is not counted; the
      // loop's ++mPos then steps past the quote.
      const size_t close = mText.find(c, mPos + 1);
      if (close == std::string::npos) break;
      mPos = close;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      ++mPos;
      return true;
    }
  }
  return fail("unterminated DOCTYPE");
}

// Skips blanks, comments, processing instructions (the xml header) and the DOCTYPE.
bool Reader::skipMisc() {
  // Loops because these pieces may come in any order and number. Reaching the end of the text also
  // returns true, so callers must detect a missing element themselves.
  for (;;) {
    while (!atEnd() && isSpace(mText[mPos])) ++mPos;
    if (startsWith("<!--")) {
      if (!skipUntil("-->", "comment")) return false;
    } else if (startsWith("<?")) {
      if (!skipUntil("?>", "processing instruction")) return false;
    } else if (startsWith("<!DOCTYPE")) {
      if (!skipDoctype()) return false;
    } else {
      return true;
    }
  }
}

// Expects the cursor on '<' and leaves it after '>' or '/>'. Callers run skipMisc() first, since
// blanks or comments here count as an error.
bool Reader::readStartTag(Tag& tag) {
  if (atEnd() || mText[mPos] != '<')
    return fail(atEnd() ? "unexpected end of document" : "expected an element");
  ++mPos;
  const size_t begin = mPos;
  while (!atEnd() && isNameChar(mText[mPos])) ++mPos;
  if (mPos == begin) return fail("expected an element name");
  tag.name = mText.substr(begin, mPos - begin);
  tag.selfClosing = false;
  for (;;) {
    while (!atEnd() && isSpace(mText[mPos])) ++mPos;
    if (atEnd()) return fail("unterminated <" + tag.name + ">");
    const char c = mText[mPos];
    if (c == '>') {
      ++mPos;
      return true;
    }
    if (c == '/') {
      if (!startsWith("/>")) return fail("malformed <" + tag.name + ">");
      mPos += 2;
      tag.selfClosing = true;
      return true;
    }
    // An attribute: name = "value" or 'value'; read and ignored.
    const size_t nameBegin = mPos;
    while (!atEnd() && isNameChar(mText[mPos])) ++mPos;
    if (mPos == nameBegin) return fail("malformed attribute in <" + tag.name + ">");
    while (!atEnd() && isSpace(mText[mPos])) ++mPos;
    if (atEnd() || mText[mPos] != '=') return fail("attribute without value in <" + tag.name + ">");
    ++mPos;
    while (!atEnd() && isSpace(mText[mPos])) ++mPos;
    if (atEnd() || (mText[mPos] != '"' && mText[mPos] != '\''))
      return fail("unquoted attribute in <" + tag.name + ">");
    // Searches for the same quote character that opened the value, so "it's" is one value, and a
    // '>' inside the quotes does not end the tag.
    const size_t close = mText.find(mText[mPos], mPos + 1);
    if (close == std::string::npos) return fail("unterminated attribute in <" + tag.name + ">");
    mPos = close + 1;
  }
}

// Blanks are allowed before the '>' but not between "</" and the name. The name must match
// exactly, which is what catches crossed elements such as <array></dict>.
bool Reader::readEndTag(const std::string& name) {
  if (!startsWith("</")) return fail("expected </" + name + ">");
  mPos += 2;
  const size_t begin = mPos;
  while (!atEnd() && isNameChar(mText[mPos])) ++mPos;
  const std::string found = mText.substr(begin, mPos - begin);
  while (!atEnd() && isSpace(mText[mPos])) ++mPos;
  if (atEnd() || mText[mPos] != '>') return fail("malformed </" + found + ">");
  if (found != name) return fail("</" + found + "> closes <" + name + ">");
  ++mPos;
  return true;
}

bool Reader::readEntity(std::string& out) {
  const size_t semicolon = mText.find(';', mPos);
  // Bounds the distance from '&' to ';' so that a bare ampersand is reported here instead of
  // pairing with a semicolon far away. The longest decimal code point, &#1114111;, has a distance
  // of 9 and fits.
  if (semicolon == std::string::npos || semicolon - mPos > 12) return fail("unterminated entity");
  const std::string name = mText.substr(mPos + 1, semicolon - mPos - 1);
  mPos = semicolon + 1;
  static const struct {
    const char* name;
    char value;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& entity : kNamed) {
    if (name == entity.name) {
      out += entity.value;
      return true;
    }
  }
  if (name.empty() || name[0] != '#') return fail("unknown entity &" + name + ";");
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  // Skips "#" or "#x": for &#x41; the digits are "41", read in base 16 as 65, which is 'A'.
  const char* first = name.data() + (hex ? 2 : 1);
  const char* last = name.data() + name.size();
  uint32_t code = 0;
  const auto result = std::from_chars(first, last, code, hex ? 16 : 10);
  // NOTE: &#0; is taken although XML refuses it, so that any key this writer wrote reads back.
  const bool valid = first != last && result.ec == std::errc() && result.ptr == last && code <= 0x10FFFF &&
                     !(code >= 0xD800 && code <= 0xDFFF);
  if (!valid) return fail("bad character reference &" + name + ";");
  utf8::appendCodePoint(out, code);
  return true;
}

// Reads character data up to the element's end tag; entities, CDATA and comments are allowed inside.
bool Reader::readText(const std::string& element, std::string& out) {
  // Appends to out and, on success, has already consumed the end tag, so callers must not call
  // readEndTag() again. A character reference is appended as decoded, so &#13; stays a carriage
  // return while a literal one becomes a line feed.
  while (!atEnd()) {
    const char c = mText[mPos];
    if (c == '&') {
      if (!readEntity(out)) return false;
    } else if (c == '\r') {
      // XML line-end handling: CR LF and a lone CR both read as LF.
      out += '\n';
      mPos += startsWith("\r\n") ? 2 : 1;
    } else if (c != '<') {
      out += c;
      ++mPos;
    } else if (startsWith("<![CDATA[")) {
      const size_t end = mText.find("]]>", mPos + 9);
      if (end == std::string::npos) return fail("unterminated CDATA");
      out.append(mText, mPos + 9, end - mPos - 9);
      mPos = end + 3;
    } else if (startsWith("<!--")) {
      if (!skipUntil("-->", "comment")) return false;
    } else if (startsWith("</")) {
      return readEndTag(element);
    } else {
      return fail("unexpected element inside <" + element + ">");
    }
  }
  return fail("unterminated <" + element + ">");
}

// Accepts both <true/> and <true></true>, with only blanks, comments and the like between the
// tags.
bool Reader::readEmpty(const Tag& tag) {
  if (tag.selfClosing) return true;
  if (!skipMisc()) return false;
  return readEndTag(tag.name);
}

bool Reader::readInteger(const std::string& text, Var& out) {
  const std::string t = trimmed(text);
  // from_chars takes a leading '-' but not '+', so the plus is stepped over by hand. That would
  // let "+-5" through, hence the extra '-' test below.
  const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const char* last = t.data() + t.size();
  long long value = 0;
  const auto result = std::from_chars(first, last, value);
  // The ptr test rejects trailing text such as "12a", and the ec test rejects values too large
  // even for long long. Those fail outright; 2147483648 parses and becomes a Double.
  if (first == last || (first != t.data() && *first == '-') || result.ec != std::errc() || result.ptr != last)
    return fail("bad integer \"" + t + "\"");
  // NOTE: a value beyond 32 bits is kept as a Double rather than cut.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    out = Var(static_cast<double>(value));
  } else {
    out = Var(static_cast<int>(value));
  }
  return true;
}

bool Reader::readReal(const std::string& text, Var& out) {
  const std::string t = trimmed(text);
  const bool negative = !t.empty() && t[0] == '-';
  // The sign is removed before parsing and put back at the end, so "+infinity", "-inf" and "+1.5"
  // share one path. A sign on nan has no effect.
  const std::string unsignedText = !t.empty() && (t[0] == '+' || t[0] == '-') ? t.substr(1) : t;
  if (equalsIgnoringCase(unsignedText, "nan")) {
    out = Var(std::nan(""));
    return true;
  }
  if (equalsIgnoringCase(unsignedText, "inf") || equalsIgnoringCase(unsignedText, "infinity")) {
    out = Var(negative ? -HUGE_VAL : HUGE_VAL);
    return true;
  }
  const char* first = unsignedText.data();
  const char* last = first + unsignedText.size();
  double value = 0.0;
  const auto result = std::from_chars(first, last, value);
  const bool tooBig = result.ec == std::errc::result_out_of_range;
  // A second sign would otherwise be accepted by from_chars: "--5" would parse as -5 and then be
  // negated to 5.
  const bool signTwice = first != last && (*first == '-' || *first == '+');
  if (first == last || signTwice || (result.ec != std::errc() && !tooBig) || result.ptr != last) {
    return fail("bad real \"" + t + "\"");
  }
  // from_chars leaves value unchanged when the number is out of range, so strtod supplies the
  // limit: 1e999 gives infinity, while 1e-999 gives zero.
  if (tooBig) value = std::strtod(unsignedText.c_str(), nullptr);
  out = Var(negative ? -value : value);
  return true;
}

// Gathers six bits per digit and emits three bytes for every four digits, ignoring blanks so that
// wrapped lines decode. Padding may only come after the last digit; it is not required, so "TWE"
// and "TWE=" both give "Ma".
bool Reader::readData(const std::string& text, Var& out) {
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  int padding = 0;
  for (const char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int digit = base64Digit(c);
    if (digit < 0 || padding > 0) return fail("bad base64 in <data>");
    bits = (bits << 6) | static_cast<uint32_t>(digit);
    if (++count == 4) {
      bytes += static_cast<char>(bits >> 16);
      bytes += static_cast<char>(bits >> 8);
      bytes += static_cast<char>(bits);
      bits = 0;
      count = 0;
    }
  }
  // A single leftover digit carries six bits, too few for a byte.
  if (count == 1 || padding > 2) return fail("bad base64 in <data>");
  if (count == 2) bytes += static_cast<char>(bits >> 4);
  // Three digits hold 18 bits: two bytes and two spare low bits. For "TWE" bits is 79236; shifted
  // right by 10 it is 77, 'M', and shifted by 2 its low byte is 97, 'a'.
  if (count == 3) {
    bytes += static_cast<char>(bits >> 10);
    bytes += static_cast<char>(bits >> 2);
  }
  out = Var(std::move(bytes));
  return true;
}

bool Reader::readDict(const Tag& tag, Var& out, int depth) {
  // Taken before the self-closing return so that <dict/> also yields an empty map and not the null
  // value.
  VarMap& map = out.map();
  if (tag.selfClosing) return true;
  for (;;) {
    if (!skipMisc()) return false;
    if (startsWith("</")) return readEndTag("dict");
    Tag keyTag;
    if (!readStartTag(keyTag)) return false;
    if (keyTag.name != "key") return fail("expected <key> in <dict>, found <" + keyTag.name + ">");
    std::string key;
    // <key/> stands for the empty key; it has no end tag for readText() to find.
    if (!keyTag.selfClosing && !readText("key", key)) return false;
    if (!skipMisc()) return false;
    // Caught here so the message can name the key; readValue() would only complain about a missing
    // element name.
    if (startsWith("</")) return fail("<key>" + key + "</key> has no value");
    Var value;
    if (!readValue(value, depth + 1)) return false;
    // When a key is repeated, the last value wins.
    map[key] = std::move(value);
  }
}

// As in readDict(), the list is made first so that <array/> gives an empty list. Each element is
// read into its own value and appended only once complete.
bool Reader::readArray(const Tag& tag, Var& out, int depth) {
  VarList& list = out.list();
  if (tag.selfClosing) return true;
  for (;;) {
    if (!skipMisc()) return false;
    if (startsWith("</")) return readEndTag("array");
    Var value;
    if (!readValue(value, depth + 1)) return false;
    list.push_back(std::move(value));
  }
}

bool Reader::readValueOf(const Tag& tag, Var& out, int depth) {
  // The outermost value has depth 0 and each dict or array adds one, so a value inside 200 nested
  // arrays is still read and one inside 201 is refused. The check comes before the recursion it
  // limits.
  if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth));
  const std::string& name = tag.name;
  if (name == "dict") return readDict(tag, out, depth);
  if (name == "array") return readArray(tag, out, depth);
  if (name == "true" || name == "false") {
    out = Var(name == "true");
    return readEmpty(tag);
  }
  const bool known =
      name == "string" || name == "date" || name == "integer" || name == "real" || name == "data";
  if (!known) return fail("unknown element <" + name + ">");
  std::string text;
  // A self-closing element has empty text: <string/> and <data/> give an empty string, but
  // <integer/> and <real/> fail in their readers.
  if (!tag.selfClosing && !readText(name, text)) return false;
  if (name == "integer") return readInteger(text, out);
  if (name == "real") return readReal(text, out);
  if (name == "data") return readData(text, out);
  out = Var(std::move(text));
  return true;
}

// Split from readValueOf() because document() must read the first tag itself to see whether it is
// the <plist> wrapper.
bool Reader::readValue(Var& out, int depth) {
  Tag tag;
  if (!readStartTag(tag)) return false;
  return readValueOf(tag, out, depth);
}

std::optional<Var> Reader::document() {
  // Steps over a UTF-8 byte order mark, which would otherwise be reported as a missing element.
  if (startsWith("\xEF\xBB\xBF")) mPos = 3;
  if (!skipMisc()) return std::nullopt;
  Tag tag;
  if (!readStartTag(tag)) return std::nullopt;
  Var root;
  if (tag.name != "plist") {
    // A bare value without the <plist> wrapper is accepted too.
    if (!readValueOf(tag, root, 0)) return std::nullopt;
  } else if (!tag.selfClosing) {
    if (!skipMisc()) return std::nullopt;
    // An immediate end tag means an empty wrapper, leaving root null. At most one value is read,
    // so a second one makes readEndTag("plist") fail.
    if (!startsWith("</") && !readValue(root, 0)) return std::nullopt;
    if (!skipMisc() || !readEndTag("plist")) return std::nullopt;
  }
  if (!skipMisc()) return std::nullopt;
  // Blanks and comments may follow the root; anything else makes the whole document fail, even
  // though a value has been read.
  if (!atEnd()) {
    fail("content after the root element");
    return std::nullopt;
  }
  return root;
}

}  // namespace

std::optional<Var> Plist::parse(const std::string& xml, std::string* error) {
  Reader reader(xml);
  std::optional<Var> result = reader.document();
  // A success clears *error, so a message left there by an earlier call does not survive.
  if (error) *error = result ? std::string() : reader.error();
  return result;
}

}  // namespace engine

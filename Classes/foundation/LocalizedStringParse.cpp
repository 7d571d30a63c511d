// Localised texts: the parser of the table files, a pure function over the file's text.
#include "LocalizedString.h"

namespace {

std::string_view trimChars(std::string_view text, std::string_view chars, bool front, bool back) {
  if (front) {
    size_t start = text.find_first_not_of(chars);
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
  }
  if (back) {
    size_t end = text.find_last_not_of(chars);
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  }
  return text;
}

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kSemicolon = ";";

// Replaces every backslash-n pair by a line feed, scanning left to right.
std::string unescapeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n') {
      out += '\n';
      pos += 2;
      continue;
    }
    out += text[pos];
    ++pos;
  }
  return out;
}

bool isCommentLine(std::string_view line) {
  return line.find("/*") != std::string_view::npos || line.find("//") != std::string_view::npos ||
         line.find("*/") != std::string_view::npos;
}

void parseLine(std::string_view line, LocalizedTable* table) {
  if (isCommentLine(line)) return;
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  // NOTE: the character before "=" is always dropped (it is the blank of the grammar), even when the
  // entry was written without blanks.
  std::string_view rawKey = line.substr(0, equals == 0 ? 0 : equals - 1);
  std::string_view rawText = line.substr(equals + 1);

  std::string_view key = trimChars(trimChars(rawKey, kBlanks, true, true), kQuote, true, true);
  std::string_view text = trimChars(rawText, kBlanks, true, true);
  text = trimChars(text, kQuote, true, false);
  text = trimChars(text, kSemicolon, false, true);
  text = trimChars(text, kQuote, false, true);

  std::string finalText = unescapeLineBreaks(text);
  std::string finalKey = unescapeLineBreaks(key);
  table->emplace(std::move(finalKey), std::move(finalText));  // keeps the first entry of a key
}

}  // namespace

LocalizedTable LocalizedStrings::parse(std::string_view fileText) {
  LocalizedTable table;
  size_t start = 0;
  while (start < fileText.size()) {
    size_t end = fileText.find('\n', start);
    if (end == std::string_view::npos) end = fileText.size();
    parseLine(fileText.substr(start, end - start), &table);
    start = end + 1;
  }
  return table;
}

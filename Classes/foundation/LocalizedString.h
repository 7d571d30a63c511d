// Localised texts: a key is looked up in the packaged table of the device language, else shown as is.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

/// A parsed localisation table: key -> text, ordered by key, compared byte-wise.
using LocalizedTable = std::map<std::string, std::string, std::less<>>;

namespace LocalizedStrings {

/// The table file for Japanese devices.
inline constexpr const char* kJapaneseTable = "Localized_ja";
/// The table file for every other language.
inline constexpr const char* kEnglishTable = "Localized_en";

/// Parses the whole text of a table file: one `"key" = "text";` entry per line; lines holding "//",
/// "/*" or "*/" and lines without "=" are skipped; "\n" escapes become line breaks; the first entry
/// of a key wins.
LocalizedTable parse(std::string_view fileText);

/// Entries of the table loaded so far (empty before the first lookup that found a non-empty file).
const LocalizedTable& table();

/// Forgets the loaded table, so the next lookup loads it again for the language of that moment.
void reset();

}  // namespace LocalizedStrings

/// The text for `key` in the table of the device language (loaded on the first lookup), or `key`
/// itself when the table lacks it. `comment` is ignored and may be null.
/// NOTE: a found text lives for the whole run; the fallback points into `key`, so it is only valid
/// while the caller's string is (a temporary string dies at the end of the full expression).
const char* LocalizedString(const char* key, const char* comment = nullptr);
const char* LocalizedString(const std::string& key, const char* comment = nullptr);

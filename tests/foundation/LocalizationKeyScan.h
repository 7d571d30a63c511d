// Reads the localisation keys the system looks up from its own sources: the LocalizedString calls of
// the code (literal keys and named text constants), the kinds table's name keys, and the label and
// button texts of the packaged layouts that are localised at load.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layout/LayoutParser.h"
#include "support/TempFolder.h"

namespace localization_test {

struct KeySource {
  std::string key;
  std::string where;  // "file:line" or "layout file"
};

struct ScanResult {
  std::vector<KeySource> keys;
  std::vector<std::string> problems;  // calls or files whose keys cannot be read
};

/// Text constants by name (the last part of a qualified name), e.g. TODAY_RETRY_TITLE.
using NamedTexts = std::map<std::string, std::string>;

inline std::string readFile(const std::filesystem::path& path) {
  return engine::testsupport::readBytes(path.string());
}

/// The source with comments blanked out (line breaks kept), string and character literals intact.
inline std::string withoutComments(const std::string& src) {
  std::string out = src;
  size_t i = 0;
  while (i < src.size()) {
    char c = src[i];
    if (c == '"' || c == '\'') {
      for (++i; i < src.size() && src[i] != c; ++i) {
        if (src[i] == '\\') ++i;
      }
      ++i;
    } else if (src.compare(i, 2, "//") == 0) {
      for (; i < src.size() && src[i] != '\n'; ++i) out[i] = ' ';
    } else if (src.compare(i, 2, "/*") == 0) {
      size_t end = src.find("*/", i + 2);
      end = end == std::string::npos ? src.size() : end + 2;
      for (; i < end; ++i) {
        if (src[i] != '\n') out[i] = ' ';
      }
    } else {
      ++i;
    }
  }
  return out;
}

/// Reads the C++ string literal (and any literals right after it) starting at the quote at `*pos`;
/// moves `*pos` past it.
inline std::string readLiteral(const std::string& src, size_t* pos) {
  std::string text;
  size_t i = *pos;
  while (i < src.size() && src[i] == '"') {
    for (++i; i < src.size() && src[i] != '"'; ++i) {
      if (src[i] != '\\' || i + 1 >= src.size()) {
        text += src[i];
        continue;
      }
      char e = src[++i];
      text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++i;
    size_t next = src.find_first_not_of(" \t\r\n", i);
    if (next == std::string::npos || src[next] != '"') break;
    i = next;
  }
  *pos = i;
  return text;
}

inline int lineOf(const std::string& src, size_t pos) {
  return 1 + static_cast<int>(std::count(src.begin(), src.begin() + static_cast<long>(pos), '\n'));
}

inline bool isIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

/// Every `name = "text"` definition of the source.
inline NamedTexts namedTexts(const std::string& src) {
  NamedTexts texts;
  static const std::regex definition(R"(([A-Za-z_]\w*)\s*=\s*")");
  for (auto it = std::sregex_iterator(src.begin(), src.end(), definition); it != std::sregex_iterator();
       ++it) {
    size_t quote = static_cast<size_t>(it->position(0) + it->length(0) - 1);
    texts.emplace((*it)[1].str(), readLiteral(src, &quote));
  }
  return texts;
}

/// The keys of the LocalizedString calls in one source file. A call whose key is neither a literal
/// nor a named text constant (of the file, else of `shared`) is a problem.
inline void scanSource(const std::string& file, const std::string& rawSource, const NamedTexts& shared,
                       ScanResult* out) {
  const std::string src = withoutComments(rawSource);
  const NamedTexts own = namedTexts(src);
  static const std::string kCall = "LocalizedString";
  for (size_t at = src.find(kCall); at != std::string::npos; at = src.find(kCall, at + kCall.size())) {
    if (at > 0 && isIdentChar(src[at - 1])) continue;
    size_t open = src.find_first_not_of(" \t\r\n", at + kCall.size());
    if (open == std::string::npos || src[open] != '(') continue;
    const std::string where = file + ":" + std::to_string(lineOf(src, at));
    size_t arg = src.find_first_not_of(" \t\r\n", open + 1);
    if (arg == std::string::npos) break;
    if (src[arg] == '"') {
      out->keys.push_back({readLiteral(src, &arg), where});
      continue;
    }
    size_t end = arg;
    while (end < src.size() && (isIdentChar(src[end]) || src[end] == ':')) ++end;
    size_t after = src.find_first_not_of(" \t\r\n", end);
    std::string name = src.substr(arg, end - arg);
    name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
    bool plainName = !name.empty() && after != std::string::npos && (src[after] == ')' || src[after] == ',');
    const std::string* text = nullptr;
    if (plainName && own.count(name) != 0) text = &own.at(name);
    if (plainName && text == nullptr && shared.count(name) != 0) text = &shared.at(name);
    if (text != nullptr) {
      out->keys.push_back({*text, where});
      continue;
    }
    out->problems.push_back(where +
                            ": a LocalizedString call whose key cannot be read from the source; "
                            "pass a literal or a named text constant, or teach this scan its keys");
  }
}

/// The name keys of the kinds table rows `{Games::GAME_TYPE_X, "name", "share name"}` and its
/// `k...Key = "..."` constants.
inline void scanKindsTable(const std::string& file, const std::string& rawSource, ScanResult* out) {
  const std::string src = withoutComments(rawSource);
  static const std::regex row(R"(\{\s*Games::GAME_TYPE_\w+\s*,\s*")");
  for (auto it = std::sregex_iterator(src.begin(), src.end(), row); it != std::sregex_iterator(); ++it) {
    size_t pos = static_cast<size_t>(it->position(0) + it->length(0) - 1);
    const std::string where = file + ":" + std::to_string(lineOf(src, pos));
    std::string name = readLiteral(src, &pos);
    if (!name.empty()) out->keys.push_back({name, where});
    pos = src.find_first_not_of(" \t\r\n,", pos);
    if (pos == std::string::npos || src[pos] != '"') continue;
    std::string share = readLiteral(src, &pos);
    if (!share.empty()) out->keys.push_back({share, where});
  }
  for (const auto& [name, text] : namedTexts(src)) {
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "Key") == 0) out->keys.push_back({text, file});
  }
}

inline void collectLayoutTexts(const engine::NodeDesc& node, const std::string& file, ScanResult* out) {
  const char* property = node.className == "TextLabel"    ? "text"
                         : node.className == "PushButton" ? "title"
                                                          : nullptr;
  if (property != nullptr) {
    std::string text = node.props.getString(property);
    if (!text.empty()) out->keys.push_back({text, file + " " + node.path});
  }
  for (const engine::NodeDesc& child : node.children) collectLayoutTexts(child, file, out);
}

/// The label and button texts of every packaged layout that is localised at load.
inline void scanLayouts(const std::filesystem::path& published, ScanResult* out) {
  static const std::set<std::string> kNotLocalized = {"Toast.ccbi", "Tutorial.ccbi", "RectangleAdAlert.ccbi"};
  for (const auto& entry : std::filesystem::directory_iterator(published)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".ccbi" || kNotLocalized.count(name) != 0) continue;
    std::string error;
    std::optional<engine::LayoutDesc> desc =
        engine::LayoutParser::parse(readFile(entry.path()), name, &error);
    if (!desc) {
      out->problems.push_back(name + " does not parse: " + error);
      continue;
    }
    collectLayoutTexts(desc->root, name, out);
  }
}

/// Every key of the code under Classes/ and of the layouts under assets/Published.
inline ScanResult scanKeys(const std::string& sourceDir) {
  namespace fs = std::filesystem;
  const fs::path classes = fs::path(sourceDir) / "Classes";
  // Sites whose keys come from a table this scan reads separately.
  const std::set<std::string> kTableSites = {"Classes/cardgame/Games.cpp",
                                             "Classes/foundation/MyHelpersLabels.cpp"};
  std::vector<fs::path> sources;
  NamedTexts shared;
  for (const auto& entry : fs::recursive_directory_iterator(classes)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    if (path.filename().string().rfind("LocalizedString", 0) == 0) continue;  // the lookup itself
    sources.push_back(path);
    if (path.extension() == ".h") shared.merge(namedTexts(withoutComments(readFile(path))));
  }
  std::sort(sources.begin(), sources.end());
  ScanResult result;
  for (const fs::path& path : sources) {
    const std::string file = fs::relative(path, sourceDir).generic_string();
    const std::string text = readFile(path);
    ScanResult own;
    scanSource(file, text, shared, &own);
    result.keys.insert(result.keys.end(), own.keys.begin(), own.keys.end());
    if (kTableSites.count(file) == 0)
      result.problems.insert(result.problems.end(), own.problems.begin(), own.problems.end());
    if (file == "Classes/cardgame/Games.cpp") scanKindsTable(file, text, &result);
  }
  scanLayouts(fs::path(sourceDir) / "assets" / "Published", &result);
  return result;
}

}  // namespace localization_test

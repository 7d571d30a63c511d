// Reads every include line of the game, the engine, the native bridge, the host, the service and
// the tools, and checks it against the library map: which library may use which.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SOLITAIRE_SOURCE_DIR;

// Bottom to top; a library may use itself and those listed for it. The game's libraries come from
// the build (their sources), the other folders are one unit each.
const std::vector<std::string> kGameLibraries = {"foundation", "rules", "cardgame_base", "game", "app_shell"};

const std::map<std::string, std::set<std::string>> kMayUse = {
    {"engine", {"engine"}},
    {"foundation", {"foundation", "engine"}},
    {"rules", {"rules"}},
    {"cardgame_base", {"cardgame_base", "foundation", "engine"}},
    {"game", {"game", "cardgame_base", "rules", "foundation", "engine"}},
    {"app_shell", {"app_shell", "game", "cardgame_base", "rules", "foundation", "engine"}},
    {"jni", {"jni", "app_shell", "game", "cardgame_base", "rules", "foundation", "engine"}},
    {"host", {"host", "jni", "app_shell", "game", "cardgame_base", "rules", "foundation", "engine"}},
    {"service", {"service", "engine"}},
    {"tools", {"tools", "engine"}},
};

const std::map<std::string, std::string> kFolderUnits = {
    {"engine", "engine"}, {"jni", "jni"}, {"host", "host"}, {"service", "service"}, {"tools", "tools"}};

std::string fromRoot(const fs::path& p) {
  return fs::path(p).lexically_normal().lexically_relative(kRoot).generic_string();
}

bool isSource(const fs::path& p) {
  return p.extension() == ".cpp" || p.extension() == ".h";
}

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

class LibraryMap {
 public:
  LibraryMap() {
    std::ifstream in(LIBRARY_SOURCES_FILE);
    std::string line;
    while (std::getline(in, line)) {
      auto parts = split(line, '\t');
      if (parts.size() < 2) continue;
      for (size_t i = 2; i < parts.size(); ++i) {
        fs::path source = parts[i];
        if (source.is_relative()) source = fs::path(parts[1]) / source;
        libraryOf_[fromRoot(source)] = parts[0];
      }
    }
  }

  bool loaded() const { return !libraryOf_.empty(); }

  // The library a file of the tree belongs to, or "" when it belongs to none.
  std::string unitOf(const std::string& file) const {
    auto top = file.substr(0, file.find('/'));
    if (auto it = kFolderUnits.find(top); it != kFolderUnits.end()) return it->second;
    if (auto it = libraryOf_.find(file); it != libraryOf_.end()) return it->second;
    fs::path path(file);
    if (path.extension() != ".h") return "";
    // A header goes with its own source file; one without goes with the lowest library of its folder.
    auto own = (path.parent_path() / path.stem()).generic_string() + ".cpp";
    if (auto it = libraryOf_.find(own); it != libraryOf_.end()) return it->second;
    std::string lowest;
    size_t lowestRank = kGameLibraries.size();
    for (const auto& [source, library] : libraryOf_) {
      if (fs::path(source).parent_path() != path.parent_path()) continue;
      auto rank =
          size_t(std::find(kGameLibraries.begin(), kGameLibraries.end(), library) - kGameLibraries.begin());
      if (rank < lowestRank) lowestRank = rank, lowest = library;
    }
    return lowest;
  }

 private:
  std::map<std::string, std::string> libraryOf_;
};

std::vector<std::string> treeFiles() {
  std::vector<std::string> files;
  for (const char* top : {"Classes", "engine", "jni", "host", "service", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
      if (entry.is_regular_file() && isSource(entry.path())) files.push_back(fromRoot(entry.path()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> includesOf(const std::string& file) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::ifstream in(kRoot / file);
  std::vector<std::string> found;
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, include)) found.push_back(m[1]);
  }
  return found;
}

}  // namespace

TEST(LibraryMap, EveryGameSourceBelongsToALibrary) {
  LibraryMap map;
  ASSERT_TRUE(map.loaded()) << "no library list at " << LIBRARY_SOURCES_FILE;
  for (const auto& file : treeFiles()) {
    if (file.rfind("Classes/", 0) != 0) continue;
    EXPECT_NE(map.unitOf(file), "") << file << " belongs to no library";
  }
}

TEST(LibraryMap, IncludesFollowTheMap) {
  LibraryMap map;
  ASSERT_TRUE(map.loaded());
  std::vector<std::string> faults;
  for (const auto& file : treeFiles()) {
    auto unit = map.unitOf(file);
    if (unit.empty()) continue;
    auto folder = fs::path(file).parent_path();
    for (const auto& name : includesOf(file)) {
      bool bare = name.find('/') == std::string::npos;
      std::string target;
      if (bare && fs::exists(kRoot / folder / name)) {
        target = (folder / name).generic_string();
      } else if (!bare && fs::exists(kRoot / name)) {
        target = fs::path(name).lexically_normal().generic_string();
      } else {
        if (bare && file.rfind("Classes/", 0) == 0) {
          for (const auto& other : fs::directory_iterator(kRoot / "Classes")) {
            if (fs::exists(other.path() / name))
              faults.push_back(file + ": \"" + name + "\" names no folder");
          }
        }
        continue;  // a system or generated header
      }
      auto used = map.unitOf(target);
      if (used.empty() || kMayUse.at(unit).count(used)) continue;
      faults.push_back(file + " (" + unit + ") includes " + target + " (" + used + ")");
    }
  }
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// No folder is exported as a bare include directory: a bare name would then compile and pick
// whichever header of that name is found first (the card game and the controller each have a
// GameConst).
TEST(LibraryMap, NoFolderIsABareIncludeDirectory) {
  std::ifstream in(LIBRARY_SOURCES_FILE);
  ASSERT_TRUE(in.good());
  for (const char* cmake :
       {"Classes/CMakeLists.txt", "jni/CMakeLists.txt", "host/CMakeLists.txt", "service/CMakeLists.txt",
        "tools/sheets/CMakeLists.txt", "tools/dealdb/CMakeLists.txt"}) {
    std::ifstream file(kRoot / cmake);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::regex dirs(R"(target_include_directories\([^)]*\))");
    for (std::sregex_iterator it(text.begin(), text.end(), dirs), end; it != end; ++it) {
      auto call = it->str();
      auto cleaned = std::regex_replace(call, std::regex(R"(\$\{SOLITAIRE_ROOT\}(\s|\)))"), "$1");
      EXPECT_EQ(cleaned.find("${SOLITAIRE_ROOT}/"), std::string::npos) << cmake << ": " << call;
      EXPECT_EQ(cleaned.find("CMAKE_CURRENT_SOURCE_DIR"), std::string::npos) << cmake << ": " << call;
    }
  }
}

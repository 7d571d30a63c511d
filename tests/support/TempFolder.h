// A fresh temporary folder per test, and small whole-file read and write helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine::testsupport {

/// Writes a whole file, replacing it.
inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// Reads a whole file; "" when missing.
inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

/// A fresh folder under the test temp dir, removed with everything in it at the end of the scope.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "test") {
    std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    mPath = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken rights away to make writes fail.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(mPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return mPath; }
  std::string file(const std::string& name) const { return mPath + "/" + name; }

  /// Writes a file (making its folders) and answers its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = file(name);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    writeBytes(path.string(), bytes);
    return path.string();
  }

  /// Names of the entries of a folder inside (or of the folder itself), sorted.
  std::vector<std::string> entries(const std::string& sub = "") const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? mPath : file(sub), error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string mPath;
};

}  // namespace engine::testsupport

// File utilities: asset search paths and resolution folders, whole-file reads and atomic writes.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// The one file-lookup service. Names are resolved under an asset root through search paths
/// and resolution folders; paths for writing are taken as given (build them from writablePath()).
/// NOTE: nothing is cached, so a file that appears or changes is seen by the next lookup.
class Files {
 public:
  static Files& instance();

  /// Folder that holds the search-path folders ("Published" etc.). Empty: the current folder.
  void setAssetRoot(const std::string& dir);
  std::string assetRoot() const;

  /// Search-path folders, relative to the asset root (an absolute entry is used as it stands).
  /// An empty list searches the asset root itself.
  void setSearchPaths(std::vector<std::string> paths);
  std::vector<std::string> getSearchPaths() const;

  /// Resolution folders tried inside each search path before the search path itself.
  void setResolutionOrder(std::vector<std::string> folders);
  std::vector<std::string> getResolutionOrder() const;

  /// The full path of an existing regular file, or "" when there is none.
  /// An absolute name is checked as it stands; a relative one is tried, for each search path in
  /// order, as root/search/resolution/name for each resolution folder, then as root/search/name.
  std::string fullPath(const std::string& name) const;

  /// The whole file's bytes (name resolved as fullPath does); "" when missing or unreadable.
  std::string readAll(const std::string& name) const;

  /// True when the name resolves to an existing regular file.
  bool exists(const std::string& name) const;

  /// True when the path as given (no search) is an existing regular file.
  bool isFile(const std::string& path) const;

  /// Deletes the file at path; false when it was not there or could not be deleted.
  bool remove(const std::string& path);

  /// Moves from over to (replacing it); false when from is missing or the move fails.
  bool rename(const std::string& from, const std::string& to);

  /// Replaces the file at path with bytes through a temporary file in the same folder (full size
  /// checked, flushed, then renamed over it). False on failure, and the old file is then untouched.
  bool writeAll(const std::string& path, const std::string& bytes);

  /// The folder for files the app writes, ending with "/"; created when missing.
  std::string writablePath() const;
  /// Sets the writable folder (a "/" is appended when missing) and creates it when missing.
  void setWritablePath(const std::string& dir);

 private:
  Files();
  std::string locate(const std::string& name) const;

  mutable std::mutex mMutex;
  std::string mRoot;
  std::vector<std::string> mSearchPaths;
  std::vector<std::string> mResolutionOrder;
  std::string mWritablePath;
};

}  // namespace engine

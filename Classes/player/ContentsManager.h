// Design files that are not packaged with the app: card-front sheets, card-back pictures,
// backgrounds, the thumbnail sheet of the downloadable designs and campaign pictures. Names them,
// fetches them into the writable folder and remembers which design numbers of each kind are there.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

/// The one instance, built on first use and never destroyed. Game thread only.
class ContentsManager {
 public:
  using Callback = std::function<void(bool ok)>;

  static constexpr const char* CARD_KEY = "card";
  static constexpr const char* CARD_BACK_KEY = "card_back_";
  static constexpr const char* BACKGROUND_KEY = "background";
  static constexpr const char* THUMBNAIL_KEY = "thumbnail";
  /// The file number of every campaign design.
  static constexpr int CAMPAIGN_CONTENTS_ID = 99;

  /// The instance; the first call reads the recorded numbers back (checkFileContents).
  static ContentsManager* getInstance();

  /// The packaged design count of a kind (2 card fronts, 4 backs, 4 backgrounds, else 0).
  static int getInternalContentsCount(const std::string& kind);
  /// "<kind><d + 1>.plist", under the writable folder from the kind's packaged count on.
  static std::string getSpriteFrameName(const std::string& kind, int d);

  /// The next fetch, and only that one, sends "Authorization: Basic base64(user:password)".
  void setNextAuthorizationBasic(const std::string& user, const std::string& password);
  /// Fetches one URL into one file. The file is replaced only when the whole body came with status
  /// 200 and, for a ".png" or ".jpg" path, decodes as a picture; otherwise the old file stays.
  void downloadFile(const std::string& url, const std::string& path, Callback callback);
  /// Fetches design number n of a kind into the writable folder and records it: a picture when the
  /// URL ends in ".png", else the sheet "<url>.plist" with its picture "<url>.png". The files are
  /// replaced only when every one arrived whole and they make a usable picture or sheet.
  void downloadSpriteFrame(const std::string& kind, int n, const std::string& url, Callback callback);
  /// Rebuilds downloadedContents from the preferences, skipping numbers whose file is gone.
  void checkFileContents();
  /// Nothing to move in this build; the first step of checkFileContents.
  void moveDownloadContents() {}

  /// Whether design number n (a file number) of a kind is recorded.
  bool isDownloaded(const std::string& kind, int n);

  /// Recorded numbers by kind, in the order they were recorded. Asking for a kind creates an
  /// empty list for it.
  std::map<std::string, std::vector<int>> downloadedContents;
  /// One whole header line for the next fetch only; empty when none.
  std::string nextAuthorizationHeader;

 private:
  ContentsManager() = default;
  /// The header lines of a fetch that starts now: the one-shot header, taken.
  std::vector<std::string> takeHeaders();
  /// Appends n to the kind's list (once) and stores it at its position.
  void record(const std::string& kind, int n);
  void downloadPicture(const std::string& kind, int n, const std::string& url, Callback callback);
  void downloadSheet(const std::string& kind, int n, const std::string& url, Callback callback);

  static ContentsManager* sInstance;
};

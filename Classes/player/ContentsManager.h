// Fetches design and campaign files that are not packaged with the app into the writable folder.
#pragma once

#include <functional>
#include <string>

/// The design downloader singleton.
class ContentsManager {
 public:
  static const std::string CARD_KEY;
  static const std::string CARD_BACK_KEY;
  static const std::string BACKGROUND_KEY;

  static ContentsManager* getInstance();

  /// The next fetch, and only that one, carries "Authorization: Basic <base64 of user:password>".
  void setNextAuthorizationBasic(const std::string& user, const std::string& password);
  /// Fetches url (with a cache-busting query) into path. The old file is replaced only when the
  /// reply was whole and, for a ".png" or ".jpg" path, decodes as an image; callback(false) else.
  void downloadFile(const std::string& url, const std::string& path, std::function<void(bool ok)> callback);

  /// One complete header line for the next fetch only; empty when none.
  std::string nextAuthorizationHeader;

 private:
  ContentsManager() = default;
};

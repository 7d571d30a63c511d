// What a followed link in one of the web-view screens means: a pure decision from the link text and
// the view's situation, so the platform's thread can answer at once while the effect waits for the
// game thread. Commands are obeyed only while the view shows a page of the service's own roots.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace weblinks {

enum class Command {
  None,
  Close,
  Tutorial,
  PlayDemo,
  Review,
  SupportMail,
  Backup,
  /// Open the link (the argument) outside the app.
  OpenOutside,
  /// Open the maker's page on the social network (the argument is the link, the fallback).
  OpenSocialPage,
  /// Start the campaign download (the argument is the query after "/campaign_download?").
  CampaignDownload,
};

/// The view's situation when a link is followed.
struct Context {
  /// The service's own roots (scheme and host, no trailing "/").
  std::vector<std::string> ownRoots;
  /// The page the view shows now.
  std::string currentPage;
  /// The campaign pages' root (the campaign screen only).
  std::string campaignRoot;
  /// Roots of the social network's pages (the information screen only).
  std::vector<std::string> socialRoots;
};

struct Decision {
  /// True: the view loads the link in place.
  bool loadInPlace = false;
  Command command = Command::None;
  std::string argument;
  bool operator==(const Decision&) const = default;
};

/// True when `url` begins with one of the roots followed by "/" (the root compared without case).
bool isOwnPage(const std::string& url, const std::vector<std::string>& roots);

Decision decideHelpLink(const std::string& link, const Context& context);
Decision decideInfoLink(const std::string& link, const Context& context);
Decision decideCampaignLink(const std::string& link, const Context& context);

/// The context of one open view, shared between the platform's thread (which asks) and the game
/// thread (which opened the view): each decision reads it and a link loaded in place becomes the
/// current page.
class ViewState {
 public:
  explicit ViewState(Context context) : mContext(std::move(context)) {}
  using Decider = Decision (*)(const std::string& link, const Context& context);
  Decision decide(Decider decider, const std::string& link);
  std::string currentPage();

 private:
  std::mutex mLock;
  Context mContext;
};

}  // namespace weblinks

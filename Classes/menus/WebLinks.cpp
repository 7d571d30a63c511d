// The link decisions of the help, information and campaign screens.
#include "WebLinks.h"

#include <algorithm>
#include <cctype>

namespace weblinks {
namespace {

// Turns a followed link into a decision: load it in place, run a command, or do nothing. Each
// screen has its own decider, a chain of tests where the first match wins, so their order matters.
// The deciders keep no state; ViewState holds the context, passes it to the decider under a lock
// and records the page when a link loads in place.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Schemes and hosts compare without case; the rest of a link as it stands.
bool beginsNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

bool beginsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&text](const std::string& prefix) {
    return !prefix.empty() && beginsNoCase(text, prefix);
  });
}

bool isWebLink(const std::string& link) {
  return beginsNoCase(link, "http://") || beginsNoCase(link, "https://");
}

Decision inPlace() {
  return {true, Command::None, {}};
}

Decision command(Command what, std::string argument = {}) {
  return {false, what, std::move(argument)};
}

Decision nothing() {
  return {false, Command::None, {}};
}

// The commands of the help page that compare the whole text.
bool exactCommand(const std::string& link, Command& what) {
  static const std::pair<const char*, Command> kExact[] = {{"close:", Command::Close},
                                                           {"tutorial:", Command::Tutorial},
                                                           {"review:", Command::Review},
                                                           {"backup:", Command::Backup}};
  // The whole text must match once lowered: "Close:" is a command, "close:now" is not. The output
  // keeps its value when nothing matches.
  const std::string text = lower(link);
  for (const auto& [name, value] : kExact) {
    if (text != name) continue;
    what = value;
    return true;
  }
  return false;
}

}  // namespace

bool isOwnPage(const std::string& url, const std::vector<std::string>& roots) {
  return std::any_of(roots.begin(), roots.end(), [&url](const std::string& root) {
    // The added slash marks where the root ends: a root "abc" accepts "abc/x" but neither "abcd/x"
    // nor a bare "abc".
    return !root.empty() && beginsNoCase(url, root + "/");
  });
}

Decision decideHelpLink(const std::string& link, const Context& context) {
  // A page of another origin may still lead back to the service's pages, nothing else.
  if (!isOwnPage(context.currentPage, context.ownRoots)) {
    return isOwnPage(link, context.ownRoots) ? inPlace() : nothing();
  }
  Command what = Command::None;
  if (exactCommand(link, what)) return command(what);
  if (beginsNoCase(link, "app://playdemo?")) return command(Command::PlayDemo);
  if (beginsNoCase(link, "mailto:")) return command(Command::SupportMail);
  // Own pages are web links too, so this test must precede the next one or they would open outside
  // the app.
  if (isOwnPage(link, context.ownRoots)) return inPlace();
  if (isWebLink(link)) return command(Command::OpenOutside, link);
  return nothing();
}

// No branch loads in place, so a view that uses this decider keeps its opening page as the current
// page.
Decision decideInfoLink(const std::string& link, const Context& context) {
  if (!isOwnPage(context.currentPage, context.ownRoots)) return nothing();
  if (beginsNoCase(link, "mailto:")) return command(Command::SupportMail);
  if (beginsWithAny(link, context.socialRoots)) return command(Command::OpenSocialPage, link);
  if (isWebLink(link) || beginsNoCase(link, "market://")) return command(Command::OpenOutside, link);
  return nothing();
}

Decision decideCampaignLink(const std::string& link, const Context& context) {
  const bool campaignPage = !context.campaignRoot.empty() && beginsNoCase(link, context.campaignRoot) &&
                            isOwnPage(link, context.ownRoots);
  if (!isOwnPage(context.currentPage, context.ownRoots)) return campaignPage ? inPlace() : nothing();
  if (lower(link) == "close:") return command(Command::Close);
  static const std::string kDownload = "/campaign_download?";
  // Looked for ahead of the campaignPage test, because a download link below the campaign root
  // would otherwise load in place. This search minds case, unlike the prefix tests.
  const size_t at = link.find(kDownload);
  if (at != std::string::npos) {
    // Only the service's own download links start a download.
    if (!isOwnPage(link, context.ownRoots)) return nothing();
    // For a link ending in "/campaign_download?id=7" the argument is "id=7"; with nothing after
    // the question mark it is empty.
    return command(Command::CampaignDownload, link.substr(at + kDownload.size()));
  }
  if (campaignPage) return inPlace();
  if (isWebLink(link) || beginsNoCase(link, "market://")) return command(Command::OpenOutside, link);
  return nothing();
}

Decision ViewState::decide(Decider decider, const std::string& link) {
  // One lock covers both the decision and the page change, so a second link is judged against the
  // page the first one led to.
  std::lock_guard<std::mutex> guard(mLock);
  Decision decision = decider(link, mContext);
  if (decision.loadInPlace) mContext.currentPage = link;
  return decision;
}

std::string ViewState::currentPage() {
  std::lock_guard<std::mutex> guard(mLock);
  return mContext.currentPage;
}

}  // namespace weblinks

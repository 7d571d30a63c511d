// What each web-view screen does with a followed link: one table per screen, decided from the link
// and the page the view shows, with no scene, thread or clock involved.
#include "Classes/menus/WebLinks.h"

#include <gtest/gtest.h>

namespace {

using weblinks::Command;
using weblinks::Context;
using weblinks::Decision;

// Feeds link strings to the decision functions and compares each answer with a table row. A
// Context carries, in this order, the service's root, the page on show, the campaign's root and
// the social-page addresses, so a case is fixed by plain values. check() walks a table, and
// load(), does() and nothing() build the three shapes of answer a row can expect. The later tests
// put a page of a foreign origin into the Context, then use a ViewState, which remembers the
// current page between decisions.
constexpr const char* kRoot = "http://127.0.0.1:8089";
const std::string kHelpPage = std::string(kRoot) + "/common_contents/brasquel/help/en/pyramid.html";
const std::string kCampaignRoot = std::string(kRoot) + "/common_contents/campaign/morvesta";
// Shares no host with kRoot, so a Context showing it stands for a view that has left the service's
// pages.
const std::string kForeignPage = "http://elsewhere.example/page.html";

}  // namespace

namespace weblinks {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in Decision's own
// namespace; in the unnamed one a failed comparison would not use it. The command prints as its
// enumerator's number.
void PrintTo(const Decision& decision, std::ostream* out) {
  *out << "{inPlace " << decision.loadInPlace << ", command " << static_cast<int>(decision.command) << ", \""
       << decision.argument << "\"}";
}
}  // namespace weblinks

namespace {

struct Row {
  std::string link;
  Decision expected;
};

// The view goes to the link itself, so the command stays None.
Decision load() {
  return {true, Command::None, {}};
}
// A command leaves the view where it is, hence the false. Without an argument the row expects an
// empty one; OpenOutside rows pass the whole link.
Decision does(Command command, std::string argument = {}) {
  return {false, command, std::move(argument)};
}
// A refusal. It differs from load() in the first field alone, which is what separates an ignored
// link from one the view follows.
Decision nothing() {
  return {false, Command::None, {}};
}

// All rows fail at the same line, so the trace names the link. EXPECT_EQ rather than ASSERT_EQ
// lets the rows after a failure still run.
void check(weblinks::ViewState::Decider decide, const Context& context, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.link);
    EXPECT_EQ(decide(row.link, context), row.expected);
  }
}

TEST(WebLinksTest, HelpPageCommands) {
  const Context context{{kRoot}, kHelpPage, {}, {}};
  // The rows pair near misses. Letter case in the scheme does not matter (MAILTO:, HTTP:), but the
  // scheme does: https on the same host and port is not the service's root and goes outside. The
  // bare root without a path goes outside too, while a path below it loads. The demo command needs
  // its question mark, and whatever follows the mark is not passed on.
  check(&weblinks::decideHelpLink, context,
        {
            {"close:", does(Command::Close)},
            {"tutorial:", does(Command::Tutorial)},
            {"app://playdemo?", does(Command::PlayDemo)},
            {"app://playdemo?g=5&d=12", does(Command::PlayDemo)},
            {"review:", does(Command::Review)},
            {"mailto:someone@example.com", does(Command::SupportMail)},
            {"MAILTO:someone@example.com", does(Command::SupportMail)},
            {"backup:", does(Command::Backup)},
            {std::string(kRoot) + "/common_contents/brasquel/help/en/other.html", load()},
            {"HTTP://127.0.0.1:8089/common_contents/x.html", load()},
            {"https://127.0.0.1:8089/common_contents/x.html",
             does(Command::OpenOutside, "https://127.0.0.1:8089/common_contents/x.html")},
            {kRoot, does(Command::OpenOutside, kRoot)},
            {"https://www.example.com/", does(Command::OpenOutside, "https://www.example.com/")},
            // Exact commands and schemes nobody asked for: neither loaded nor opened.
            {"close:now", nothing()},
            {"app://playdemo", nothing()},
            {"market://details?id=x", nothing()},
            {"javascript:alert(1)", nothing()},
            {"file:///etc/passwd", nothing()},
        });
}

TEST(WebLinksTest, InformationPageOpensEverythingOutside) {
  const Context context{
      {kRoot}, std::string(kRoot) + "/common_contents/appinfo/android/en/", {}, {"https://www.facebook.com"}};
  // The very page on show: even a link to itself leaves the view rather than loading in place.
  const std::string own = std::string(kRoot) + "/common_contents/appinfo/android/en/";
  check(&weblinks::decideInfoLink, context,
        {
            {"mailto:support@example.com", does(Command::SupportMail)},
            {"https://www.facebook.com/some.page",
             does(Command::OpenSocialPage, "https://www.facebook.com/some.page")},
            {own, does(Command::OpenOutside, own)},
            {"https://www.example.com/", does(Command::OpenOutside, "https://www.example.com/")},
            {"market://details?id=x", does(Command::OpenOutside, "market://details?id=x")},
            {"close:", nothing()},
            {"intent://x", nothing()},
        });
}

TEST(WebLinksTest, CampaignPageCommands) {
  const std::string page = kCampaignRoot + "/html_en/index_android.html?dummy=1.000000";
  const Context context{{kRoot}, page, kCampaignRoot, {}};
  const std::string download = std::string(kRoot) + "/campaign_download?backgroud=design/bg&campaign_key=k";
  // The download command is recognised both directly under the root and inside the campaign's
  // folder, and the text after the question mark becomes the argument: campaign_download?card=c
  // gives card=c. Other pages under the campaign root load in place.
  check(&weblinks::decideCampaignLink, context,
        {
            {"close:", does(Command::Close)},
            {download, does(Command::CampaignDownload, "backgroud=design/bg&campaign_key=k")},
            {kCampaignRoot + "/html_en/campaign_download?card=c", does(Command::CampaignDownload, "card=c")},
            {kCampaignRoot + "/html_en/page2.html", load()},
            {"https://127.0.0.1:8089/common_contents/campaign/morvesta/x.html",
             does(Command::OpenOutside, "https://127.0.0.1:8089/common_contents/campaign/morvesta/x.html")},
            {"market://details?id=x", does(Command::OpenOutside, "market://details?id=x")},
            // A download link of another host starts nothing.
            {"http://elsewhere.example/campaign_download?card=c", nothing()},
            {"tutorial:", nothing()},
            {"about:blank", nothing()},
        });
}

// A page that is not one of the service's own may lead back to the service's pages, nothing more.
TEST(WebLinksTest, LinksOfAPageOfAnotherOriginDoNothing) {
  const std::vector<std::string> commands = {"close:",
                                             "tutorial:",
                                             "app://playdemo?",
                                             "review:",
                                             "mailto:x@example.com",
                                             "backup:",
                                             std::string(kRoot) + "/campaign_download?card=c",
                                             "https://www.example.com/"};
  const Context help{{kRoot}, kForeignPage, {}, {}};
  const Context info{{kRoot}, kForeignPage, {}, {"https://www.facebook.com"}};
  const Context campaign{{kRoot}, kForeignPage, kCampaignRoot, {}};
  for (const std::string& link : commands) {
    SCOPED_TRACE(link);
    // Both refuse all eight links, even the https address that the information page sends outside
    // when the page on show is the service's own.
    EXPECT_EQ(weblinks::decideInfoLink(link, info), nothing());
    EXPECT_EQ(weblinks::decideCampaignLink(link, campaign), nothing());
    // The download path is one of the service's pages: the help view may go there, as a page.
    EXPECT_EQ(weblinks::decideHelpLink(link, help), weblinks::isOwnPage(link, {kRoot}) ? load() : nothing());
  }
  // The way back stays open: from the foreign page, the help page and the campaign's index still
  // load in place.
  EXPECT_EQ(weblinks::decideHelpLink(kHelpPage, help), load());
  EXPECT_EQ(weblinks::decideCampaignLink(kCampaignRoot + "/html_en/index_android.html", campaign), load());
}

TEST(WebLinksTest, TheViewFollowsTheLinksItLoads) {
  // The current page moves only with a load. After close: it is still kHelpPage; after next it is
  // next, and later links are judged against that page.
  weblinks::ViewState state(Context{{kRoot}, kHelpPage, {}, {}});
  EXPECT_EQ(state.decide(&weblinks::decideHelpLink, "close:"), does(Command::Close));
  EXPECT_EQ(state.currentPage(), kHelpPage);
  const std::string next = std::string(kRoot) + "/common_contents/brasquel/help/en/next.html";
  EXPECT_EQ(state.decide(&weblinks::decideHelpLink, next), load());
  EXPECT_EQ(state.currentPage(), next);
}

}  // namespace

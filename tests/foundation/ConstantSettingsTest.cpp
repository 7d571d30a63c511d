// The settings file: roots under the transport rule, composed texts, refused values, and no secrets
// in the log.
#include "Classes/foundation/Constant.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <fstream>
#include <sstream>

#include "Classes/foundation/MyHelpers.h"
#include "FoundationTestSupport.h"
#include "engine/net/UrlPolicy.h"
#include "engine/resources/Files.h"
#include "support/FileRootsGuard.h"

namespace {

using foundation_test::LogCapture;
using foundation_test::TempDir;

// Loads settings files through Constant and checks the values, the result and the log lines that
// follow. The fixture keeps the example file as a parsed document; tests edit it with set and
// erase, then load writes it to a temporary folder and reads it back. The values in Constant are
// static and outlive a test, so TearDown empties them. One table of roots serves two tests, which
// hold the start-up check and the HTTP client's check to the same rule. A derived fixture repeats
// the reading from the asset root.
const std::string kExamplePath = std::string(SOLITAIRE_SOURCE_DIR) + "/config/settings.example.json";

// A file that cannot be opened gives an empty text, which then shows up as a parse error in
// resetDocument.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every secret of the example file: none may ever appear in a log line.
const char* const kExampleSecrets[] = {"LoopWapiKey00001", "0123456789abcdef", "loopuser",
                                       "loopPass",         "loopUser9",        "loopAdvr9"};

// The log capture is a member, so it is in place before SetUp and still there during TearDown,
// whose load of an absent file logs an error.
class ConstantSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetDocument(); }
  // Loading a file that does not exist empties every configured value, so nothing read here leaks
  // into the next test.
  void TearDown() override { Constant::loadSettings(folder.file("absent.json")); }

  // Starts again from the example document as it is in the repository.
  void resetDocument() {
    std::string error = picojson::parse(mDocument, readText(kExamplePath));
    // A failure here leaves just this function. In SetUp it also keeps the test body from running,
    // but a test that calls resetDocument itself would go on.
    ASSERT_TRUE(error.empty()) << error;
  }

  // Sets section.field of the example document to a text.
  void set(const char* section, const char* field, const std::string& value) {
    // The section must already be an object in the document, because picojson's get needs the
    // matching type. A field that is not there yet is added.
    mDocument.get<picojson::object>()[section].get<picojson::object>()[field] = picojson::value(value);
  }
  void erase(const char* section, const char* field) {
    // Erasing a field that is not there changes nothing.
    mDocument.get<picojson::object>()[section].get<picojson::object>().erase(field);
  }

  // Writes the (edited) example document and loads it.
  bool load() { return Constant::loadSettings(folder.write("settings.json", mDocument.serialize(true))); }

  // Looks through the lines captured since the last logs.clear(), so it has to run before the next
  // clear. It knows the secrets of the example file; a test that puts in another value must look
  // for that one itself.
  void expectNoSecretLogged() {
    for (const auto& line : logs.lines()) {
      for (const char* secret : kExampleSecrets) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << "secret in log line: " << line.text;
      }
    }
  }

  TempDir folder;
  LogCapture logs;
  // Edits add up over several load() calls until resetDocument() parses the example again.
  picojson::value mDocument;
};

TEST_F(ConstantSettingsTest, ExampleFileLoadsWhole) {
  EXPECT_TRUE(Constant::loadSettings(kExamplePath));
  // A complete file loads silently, which lets the other tests count log lines as refusals.
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "http://127.0.0.1:8089");
  EXPECT_EQ(Constant::WAPI::BASE_URL_SECURE, "http://127.0.0.1:8089");
  EXPECT_EQ(Constant::WAPI::DEAL_BASE_URL, "http://127.0.0.1:8089");
  EXPECT_EQ(Constant::RANKING::BASE_URL, "http://127.0.0.1:8089");
  EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "LoopWapiKey00001");
  EXPECT_EQ(Constant::RANKING::ACCESS_KEY, "0123456789abcdef");
  EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_USER, "loopuser");
  EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_PASSWORD, "loopPass");
  EXPECT_EQ(Constant::APPSTORE_URL, "http://127.0.0.1:8089/store/details?id=jp.example.solitaire");
  EXPECT_EQ(Constant::OS_LEADERBOARD_ID_TOTALCLEAR, "CgkIloopTotal00000");
  EXPECT_EQ(Constant::getOSLeaderboardId(5), "CgkIloopKind500000");
  EXPECT_EQ(Constant::getOSLeaderboardId(6), "CgkIloopKind600000");
  // Kinds 5 and 6 have an id in the file; asking for 7 gives an empty text, not a failure.
  EXPECT_EQ(Constant::getOSLeaderboardId(7), "");
  EXPECT_EQ(Constant::AST_ID_TOP_JA, "loopAdTopJa000000000");
  EXPECT_EQ(Constant::AST_ID_RESULT_WW, "loopAdResultWw000000");
}

TEST_F(ConstantSettingsTest, TextsAreComposedFromTheRoot) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  const std::string root = "http://127.0.0.1:8089";
  // The %s stays in the stored text. It is a format to be filled in later, which is why a root
  // with a '%' has to be refused.
  EXPECT_EQ(Constant::HELP_URL, root + "/common_contents/brasquel/help/%s/pyramid.html");
  EXPECT_EQ(Constant::RULES_URL, root + "/common_contents/solitaire/rules/%s/rules_pyramid.html");
  EXPECT_EQ(Constant::INFO_URL_JA, root + "/common_contents/appinfo/android/ja/");
  EXPECT_EQ(Constant::INFO_URL_US, root + "/common_contents/appinfo/android/en/");
  // The stored format takes its arguments in this order: language, then g, then d. "en", 5, 12
  // ends in "/en/halvanis.html?g=5&d=12".
  EXPECT_EQ(MyHelpers::formatString(Constant::SNS_DEAL_SHARE_URL.c_str(), "en", 5, 12),
            root + "/common_contents/brasquel/challenge/en/halvanis.html?g=5&d=12");
  EXPECT_EQ(Constant::CAMPAIGN::BASE_URL, root + "/common_contents/campaign/morvesta");
  EXPECT_EQ(MyHelpers::formatString(Constant::CAMPAIGN::TOP.c_str(), "en"),
            root + "/common_contents/campaign/morvesta/html_en/index_android.html");
  // The download, service and advert roots share one address in the example file, so this test
  // cannot tell them apart. The tests that change a single root do.
  EXPECT_EQ(Constant::CAMPAIGN::DOWNLOAD_URL, "http://127.0.0.1:8089/campaign/morvesta/");
  EXPECT_EQ(Constant::AST_ID_PAUSE_JA, root + "/housead_js/kelvo_as_ja.html");
  EXPECT_EQ(Constant::AST_ID_PAUSE_WW, root + "/housead_js/kelvo_as_en.html");
}

TEST_F(ConstantSettingsTest, TrailingSlashOfARootIsDropped) {
  set("service", "root", "https://games.example.com/");
  ASSERT_TRUE(load());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "https://games.example.com");
  EXPECT_EQ(Constant::INFO_URL_JA, "https://games.example.com/common_contents/appinfo/android/ja/");
}

TEST_F(ConstantSettingsTest, GameServiceIdsComeFromTheSettings) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "CgkIloopClr1000000"},   {111, "CgkIloopClr1110000"}, {333, "CgkIloopClr3330000"},
      {555, "CgkIloopClr5550000"}, {777, "CgkIloopClr7770000"}, {999, "CgkIloopClr9990000"},
  };
  // Vectors compare element by element, so the order of the counts matters as well as the ids.
  EXPECT_EQ(Constant::CLEAR_ACHIVEMENTS, expected);
  EXPECT_EQ(Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.at(5),
            std::make_pair(std::string("CgkIloopAllK500000"), false));
  EXPECT_EQ(Constant::DEALS_ALL_CLEAR_ACHIVEMENTS.at(6),
            std::make_pair(std::string("CgkIloopAllK600000"), false));
}

// The two roots differ by the port 8084, which shows that the download address comes from its own
// field and not from service.root.
TEST_F(ConstantSettingsTest, HttpsRootIsAccepted) {
  set("service", "root", "https://games.example.com");
  set("service", "campaignDownloadRoot", "https://games.example.com:8084");
  EXPECT_TRUE(load());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "https://games.example.com");
  EXPECT_EQ(Constant::HELP_URL, "https://games.example.com/common_contents/brasquel/help/%s/pyramid.html");
  EXPECT_EQ(Constant::CAMPAIGN::DOWNLOAD_URL, "https://games.example.com:8084/campaign/morvesta/");
}

TEST_F(ConstantSettingsTest, PlainRootOfAnotherHostIsRefused) {
  set("service", "root", "http://games.example.com");
  // False means that something was refused, not that nothing was loaded: the values that passed
  // are in place, as the end of this test checks.
  EXPECT_FALSE(load());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
  EXPECT_EQ(Constant::RANKING::BASE_URL, "");
  // A text composed from a refused root is emptied as a whole. Otherwise a bare path without a
  // host would remain.
  EXPECT_EQ(Constant::HELP_URL, "");
  EXPECT_EQ(Constant::SNS_DEAL_SHARE_URL, "");
  EXPECT_EQ(Constant::CAMPAIGN::BASE_URL, "");
  EXPECT_EQ(Constant::CAMPAIGN::TOP, "");
  // One refused root gives one line, however many values are built from it. The check is an ASSERT
  // because the next lines index the list.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].priority, engine::LogPriority::Warn);
  EXPECT_NE(logs.lines()[0].text.find("service.root"), std::string::npos) << logs.lines()[0].text;
  EXPECT_NE(logs.lines()[0].text.find("refused"), std::string::npos) << logs.lines()[0].text;
  // The other values still load.
  EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "LoopWapiKey00001");
  EXPECT_EQ(Constant::CAMPAIGN::DOWNLOAD_URL, "http://127.0.0.1:8089/campaign/morvesta/");
}

TEST_F(ConstantSettingsTest, PlainCampaignAndAdvertRootsFollowTheSameRule) {
  set("service", "campaignDownloadRoot", "http://downloads.example.com:8084");
  set("service", "advertRoot", "http://ads.example.com");
  EXPECT_FALSE(load());
  EXPECT_EQ(Constant::CAMPAIGN::DOWNLOAD_URL, "");
  EXPECT_EQ(Constant::AST_ID_PAUSE_JA, "");
  EXPECT_EQ(Constant::AST_ID_PAUSE_WW, "");
  EXPECT_TRUE(logs.contains("service.campaignDownloadRoot"));
  EXPECT_TRUE(logs.contains("service.advertRoot"));
  // service.root was left as it is in the example, so refusing the other two roots must not touch
  // it.
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "http://127.0.0.1:8089");
}

// Roots as the HTTP client judges them (engine::checkUrl) and as the start-up check does: the same,
// except for the roots whose text cannot be composed into the format strings.
struct RootCase {
  const char* root;
  // What engine::checkUrl must answer for the root.
  engine::UrlVerdict client;
  // What Constant::isAcceptedServiceRoot must answer for it.
  bool atStart;
};

const RootCase kRoots[] = {
    {"http://127.0.0.1:8089", engine::UrlVerdict::Allowed, true},
    {"http://127.0.0.1", engine::UrlVerdict::Allowed, true},
    {"http://127.45.6.7:80", engine::UrlVerdict::Allowed, true},
    {"http://127.0.0.1:65535", engine::UrlVerdict::Allowed, true},
    {"http://127.0.0.1:", engine::UrlVerdict::Allowed, true},  // the default port, as libcurl sends it
    {"http://127.0.0", engine::UrlVerdict::Allowed, true},     // libcurl sends it to 127.0.0.0
    {"http://localhost:8089", engine::UrlVerdict::Allowed, true},
    {"HTTP://LocalHost", engine::UrlVerdict::Allowed, true},
    {"http://[::1]:8089", engine::UrlVerdict::Allowed, true},
    {"http://[::1]", engine::UrlVerdict::Allowed, true},
    {"https://games.example.com", engine::UrlVerdict::Allowed, true},
    {"HTTPS://games.example.com:8443", engine::UrlVerdict::Allowed, true},
    {"https://203.0.113.5/base", engine::UrlVerdict::Allowed, true},
    {"http://127.0.08.1", engine::UrlVerdict::PlainNotLoopback, false},  // no IPv4 address: a host name
    {"http://127.0.0.256", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://games.example.com", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://10.0.0.1:8089", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://128.0.0.1", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://127.0.0.1.example.com", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://localhost.example.com", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://[::2]", engine::UrlVerdict::PlainNotLoopback, false},
    {"http://127.0.0.1:70000", engine::UrlVerdict::Malformed, false},
    {"http://127.0.0.1:99999", engine::UrlVerdict::Malformed, false},
    {"http://127.0.0.1:80x", engine::UrlVerdict::Malformed, false},
    {"http://[::1", engine::UrlVerdict::Malformed, false},
    {"127.0.0.1:8089", engine::UrlVerdict::Malformed, false},
    {"http://", engine::UrlVerdict::Malformed, false},
    {"https://", engine::UrlVerdict::Malformed, false},
    {"", engine::UrlVerdict::Malformed, false},
    {"http://u:p@127.0.0.1/", engine::UrlVerdict::UserInfo, false},
    {"http://u@127.0.0.1", engine::UrlVerdict::UserInfo, false},
    {"http://@127.0.0.1", engine::UrlVerdict::UserInfo, false},
    {"http://127.0.0.1@games.example.com", engine::UrlVerdict::UserInfo, false},
    {"https://user:pw@games.example.com", engine::UrlVerdict::UserInfo, false},
    {"ftp://127.0.0.1", engine::UrlVerdict::Unsupported, false},
    {"https://games example.com", engine::UrlVerdict::Malformed, false},
    // Sendable, but a '%' would turn the composed texts into other formats.
    {"https://games.example.com/%s", engine::UrlVerdict::Allowed, false},
};

TEST(ConstantServiceRoot, TheStartCheckAcceptsARootExactlyWhenTheClientWouldSendToIt) {
  for (const RootCase& c : kRoots) {
    SCOPED_TRACE(c.root);
    EXPECT_EQ(engine::checkUrl(c.root), c.client);
    EXPECT_EQ(Constant::isAcceptedServiceRoot(c.root), c.atStart);
    const bool plainText = std::string(c.root).find_first_of("% ") == std::string::npos;
    if (plainText) {
      // This compares two columns of the table, not results of the code. It keeps a new row from
      // breaking the rule that both checks agree unless the root holds a blank or a '%'.
      EXPECT_EQ(c.atStart, c.client == engine::UrlVerdict::Allowed);
    }
  }
}

TEST_F(ConstantSettingsTest, ARefusedRootIsLoggedWithTheClientsReason) {
  for (const RootCase& c : kRoots) {
    // Accepted roots have no refusal to log, and the wording for an empty root is not checked
    // here.
    if (c.atStart || std::string(c.root).empty()) continue;
    SCOPED_TRACE(c.root);
    resetDocument();
    set("service", "root", c.root);
    // The count below must cover this load alone.
    logs.clear();
    EXPECT_FALSE(load());
    EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
    ASSERT_EQ(logs.lines().size(), 1u);
    const std::string text = logs.lines()[0].text;
    EXPECT_NE(text.find("settings: service.root is refused"), std::string::npos) << text;
    const bool plainText = std::string(c.root).find_first_of("% ") == std::string::npos;
    const std::string reason = plainText ? engine::describeVerdict(c.client) : "without blanks or '%'";
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_NE(text.find("requests to it will not be sent"), std::string::npos) << text;
  }
}

TEST_F(ConstantSettingsTest, MissingFileLeavesEveryValueEmpty) {
  // Fills the values first, so that the empty ones below prove they were cleared and not just
  // unset.
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  logs.clear();
  std::string missing = folder.file("no-such-settings.json");
  EXPECT_FALSE(Constant::loadSettings(missing));
  ASSERT_EQ(logs.lines().size(), 1u);
  // A file that cannot be read is an Error, while a single refused root is a Warn.
  EXPECT_EQ(logs.lines()[0].priority, engine::LogPriority::Error);
  EXPECT_NE(logs.lines()[0].text.find(missing), std::string::npos);
  for (const std::string* value :
       {&Constant::WAPI::BASE_URL_HTTP, &Constant::WAPI::ACCESS_KEY, &Constant::RANKING::ACCESS_KEY,
        &Constant::HELP_URL, &Constant::CAMPAIGN::DOWNLOAD_URL, &Constant::CAMPAIGN::BASIC_AUTH_PASSWORD,
        &Constant::APPSTORE_URL, &Constant::OS_LEADERBOARD_ID_TOTALCLEAR, &Constant::AST_ID_TOP_JA,
        &Constant::AST_ID_PAUSE_JA}) {
    EXPECT_EQ(*value, "");
  }
  EXPECT_EQ(Constant::getOSLeaderboardId(5), "");
  // The list keeps its entries and loses just the ids, so front() is still valid after a failed
  // load.
  EXPECT_EQ(Constant::CLEAR_ACHIVEMENTS.front().second, "");
}

TEST_F(ConstantSettingsTest, MalformedFileLeavesEveryValueEmptyAndQuotesNothing) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  logs.clear();
  // The parse error sits right after a secret.
  const char* texts[] = {
      R"({"keys": {"wapiAccessKey": "LoopWapiKey00001" ,, }})",
      R"({"keys": {"campaignPassword": "loopPass)",
      R"(["loopuser"])",
      "",
      R"({"keys": {"wapiAccessKey": "LoopWapiKey00001"}, "leaderboards": [1e999]})",
  };
  // The texts differ in how they fail: a stray comma, an input cut off inside a string, valid JSON
  // that is an array instead of an object, no text at all, and a number too large for a double.
  // The last has a well-formed key before the bad number, and even that key must not be taken.
  for (const char* text : texts) {
    logs.clear();
    EXPECT_FALSE(Constant::loadSettings(folder.write("bad.json", text))) << text;
    // The JSON reader's line (why) and the settings' line (what follows).
    EXPECT_EQ(logs.lines().size(), 2u) << text;
    // The first text has loaded values to clear. For the later ones these checks show that nothing
    // was taken from the bad file.
    EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "");
    EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_PASSWORD, "");
    EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
    expectNoSecretLogged();
  }
}

TEST_F(ConstantSettingsTest, ANumberBeyondTheDoubleRangeRefusesTheFileInsteadOfAborting) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  for (const char* number : {"1e999", "-1e999"}) {
    logs.clear();
    std::string text = mDocument.serialize(true);
    // Puts the number in as the last member of the outermost object, before its closing brace. The
    // rest of the file stays valid, so the refusal can come from nothing else.
    text.insert(text.rfind('}'), std::string(", \"limit\": ") + number);
    const std::string path = folder.write("huge.json", text);
    // Starts as true so that a load that throws, and so assigns nothing, fails the next check as
    // well.
    bool loaded = true;
    // A double ends near 1.8e308, so 1e999 reads as infinity, and picojson throws when a value is
    // made from that. The exception must not get out of loadSettings.
    EXPECT_NO_THROW(loaded = Constant::loadSettings(path)) << number;
    EXPECT_FALSE(loaded) << number;
    EXPECT_TRUE(logs.contains("malformed JSON in settings file " + path + ": number out of range")) << number;
    EXPECT_TRUE(logs.has(engine::LogPriority::Error, "configured values stay empty")) << number;
    EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "");
    EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
    expectNoSecretLogged();
  }
}

TEST_F(ConstantSettingsTest, ValueOfTheWrongFormIsRefusedByName) {
  struct Case {
    const char* section;
    const char* field;
    const char* value;
    // Points at the static value itself, so the loop reads what it holds after the load.
    const std::string* constant;
  };
  // Most values are a small step from the form in the example. "LoopWapiKey0001" has 15 characters
  // instead of 16, "LoopWapiKey0000-" has the right length but a hyphen, and "0123456789ABCDEF"
  // has capitals where the example has small letters.
  const Case cases[] = {
      {"keys", "wapiAccessKey", "LoopWapiKey0001", &Constant::WAPI::ACCESS_KEY},
      {"keys", "wapiAccessKey", "LoopWapiKey0000-", &Constant::WAPI::ACCESS_KEY},
      {"keys", "rankingAccessKey", "0123456789ABCDEF", &Constant::RANKING::ACCESS_KEY},
      {"keys", "campaignUser", "loop-usr", &Constant::CAMPAIGN::BASIC_AUTH_USER},
      {"keys", "campaignPassword", "loopPass1", &Constant::CAMPAIGN::BASIC_AUTH_PASSWORD},
      {"keys", "userIdDigestSalt", "loopUser", &Constant::USER_ID_DIGEST_SALT},
      {"keys", "advertDigestSalt", "loop-Adv9", &Constant::ADVERT_DIGEST_SALT},
      {"gameServices", "leaderboardTotalClear", "CgkIshort", &Constant::OS_LEADERBOARD_ID_TOTALCLEAR},
      {"adverts", "topJa", "loopAdTopJa00000000!", &Constant::AST_ID_TOP_JA},
      {"links", "appStore", "javascript:alert(1)", &Constant::APPSTORE_URL},
  };
  for (const Case& c : cases) {
    // Needed for the count of one line: the bad value of the case before would otherwise be
    // refused again.
    resetDocument();
    logs.clear();
    set(c.section, c.field, c.value);
    EXPECT_FALSE(load()) << c.field;
    EXPECT_EQ(*c.constant, "") << c.field;
    ASSERT_EQ(logs.lines().size(), 1u) << c.field;
    EXPECT_NE(logs.lines()[0].text.find(std::string(c.section) + "." + c.field), std::string::npos)
        << logs.lines()[0].text;
    // The line names section and field but must not quote the value, since a mistyped key may
    // still be close to the real one.
    EXPECT_EQ(logs.lines()[0].text.find(c.value), std::string::npos)
        << "value in log: " << logs.lines()[0].text;
    EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "http://127.0.0.1:8089") << "other values still load";
  }
}

TEST_F(ConstantSettingsTest, MissingFieldIsLoggedByName) {
  erase("keys", "campaignPassword");
  // A missing field counts against the result just as a refused one does, while its neighbour
  // campaignUser still loads.
  EXPECT_FALSE(load());
  EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_PASSWORD, "");
  EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_USER, "loopuser");
  EXPECT_TRUE(logs.contains("keys.campaignPassword"));
}

TEST_F(ConstantSettingsTest, SecretsNeverReachTheLog) {
  // A refused root and a refused key in one file: every refusal is logged, no secret is.
  set("service", "root", "http://games.example.com");
  set("keys", "wapiAccessKey", "LoopWapiKey00001x");
  EXPECT_FALSE(load());
  // One line for each refusal; the first does not stop the second field from being checked.
  EXPECT_EQ(logs.lines().size(), 2u);
  expectNoSecretLogged();
  // The edited key is the 16-character example key plus an "x", so it is looked for in full too.
  EXPECT_FALSE(logs.contains("LoopWapiKey00001x"));

  // The second half covers a load that succeeds, which must not log the keys it accepts either.
  logs.clear();
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  expectNoSecretLogged();
}

TEST_F(ConstantSettingsTest, LoadingAgainReplacesEveryValue) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));
  set("service", "root", "https://games.example.com");
  // The file now lacks a value that the first load did set, which is the case where an old one
  // could be left behind.
  erase("adverts", "topJa");
  EXPECT_FALSE(load());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "https://games.example.com");
  EXPECT_EQ(Constant::AST_ID_TOP_JA, "") << "a value gone from the file must not survive from the last load";
}

// The settings file packaged under the asset root, as the phone's start reads it.
class PackagedSettingsTest : public ConstantSettingsTest {
 protected:
  // The base comes first because it parses the document. The reset is needed because any load
  // counts as a read, including the one in the TearDown of an earlier test, and these tests start
  // from "not read".
  void SetUp() override {
    ConstantSettingsTest::SetUp();
    engine::Files::instance().setAssetRoot(folder.path());
    Constant::resetSettings();
  }
  void TearDown() override { ConstantSettingsTest::TearDown(); }
  // Exists before SetUp changes the asset root and is destroyed after TearDown, ahead of the
  // base's temporary folder that the root points to.
  engine::testsupport::FileRootsGuard mFileRoots;
};

TEST_F(PackagedSettingsTest, IsReadFromTheAssetRoot) {
  set("service", "root", "https://games.example.com");
  // The name is relative to the asset root, which SetUp pointed at this folder.
  folder.write(Constant::PACKAGED_SETTINGS_FILE, mDocument.serialize(true));
  EXPECT_FALSE(Constant::settingsRead());
  EXPECT_TRUE(Constant::loadPackagedSettings());
  EXPECT_TRUE(Constant::settingsRead());
  // The edited root shows that the values come from the packaged file and not from the example.
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "https://games.example.com");
  EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "LoopWapiKey00001");
  expectNoSecretLogged();
}

TEST_F(PackagedSettingsTest, AMissingFileIsLoggedAndLeavesEveryValueEmpty) {
  ASSERT_TRUE(Constant::loadSettings(kExamplePath));  // values of an earlier read must not survive
  // Returns to the unread state after the load above, so the settingsRead check below depends on
  // loadPackagedSettings alone.
  Constant::resetSettings();
  logs.clear();
  EXPECT_FALSE(Constant::loadPackagedSettings());
  EXPECT_TRUE(Constant::settingsRead()) << "a missing file still counts as read: it is not looked for again";
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
  EXPECT_EQ(Constant::WAPI::ACCESS_KEY, "");
  EXPECT_EQ(Constant::CAMPAIGN::BASIC_AUTH_USER, "");
  EXPECT_TRUE(logs.contains("no packaged settings file"));
  EXPECT_TRUE(logs.contains(Constant::PACKAGED_SETTINGS_FILE));
}

TEST_F(PackagedSettingsTest, ReadingAnyFileCountsAsRead) {
  EXPECT_FALSE(Constant::settingsRead());
  // The result is ignored on purpose: the load fails, and the failed attempt must still count as a
  // read.
  Constant::loadSettings(folder.file("absent.json"));
  EXPECT_TRUE(Constant::settingsRead());
  Constant::resetSettings();
  EXPECT_FALSE(Constant::settingsRead());
  EXPECT_EQ(Constant::WAPI::BASE_URL_HTTP, "");
}

}  // namespace

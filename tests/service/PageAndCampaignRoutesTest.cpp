// The pages of the web views and the campaign download server: pages answer as HTML by path, a
// folder by its index; campaign files answer only to the settings file's Basic pair, and any other
// request gets 401 and none of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/LocalService.h"
#include "tests/service/RawClient.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string pagesFile(const std::string& relative) {
  return std::string(SOLITAIRE_SOURCE_DIR) + "/service/pages/" + relative;
}

class PageAndCampaignRoutesTest : public fixtures::LocalServiceTest {
 protected:
  rawclient::Answer get(const std::string& path, const std::string& extraHeaders = "") {
    return rawclient::exchange(localService().port(),
                               "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n");
  }
  // "loopuser:loopPass", the example settings' pair, in base64.
  static constexpr const char* kExamplePair = "Authorization: Basic bG9vcHVzZXI6bG9vcFBhc3M=\r\n";
};

TEST_F(PageAndCampaignRoutesTest, PagesAnswerByPathAndFoldersByTheirIndex) {
  struct Case {
    const char* path;
    const char* file;
  };
  const Case cases[] = {
      {"/common_contents/brasquel/help/en/pyramid.html", "common_contents/brasquel/help/en/pyramid.html"},
      {"/common_contents/brasquel/help/ja/pyramid.html", "common_contents/brasquel/help/ja/pyramid.html"},
      {"/common_contents/solitaire/rules/en/rules_pyramid.html",
       "common_contents/solitaire/rules/en/rules_pyramid.html"},
      {"/common_contents/appinfo/android/ja/", "common_contents/appinfo/android/ja/index.html"},
      {"/common_contents/appinfo/android/en/", "common_contents/appinfo/android/en/index.html"},
      {"/common_contents/campaign/morvesta/html_en/index_android.html",
       "common_contents/campaign/morvesta/html_en/index_android.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const rawclient::Answer answer = get(c.path);
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.head.find("text/html"), std::string::npos);
    EXPECT_EQ(answer.body, fileBytes(pagesFile(c.file)));
  }
  EXPECT_EQ(get("/common_contents/brasquel/help/fr/pyramid.html").status, 404);
  EXPECT_EQ(get("/common_contents/../campaign/morvesta/design/top_logo.png").status, 404);
}

TEST_F(PageAndCampaignRoutesTest, CampaignFilesNeedTheSettingsBasicPair) {
  const std::string path = "/campaign/morvesta/design/top_logo.png";
  const rawclient::Answer granted = get(path, kExamplePair);
  EXPECT_EQ(granted.status, 200);
  EXPECT_NE(granted.head.find("image/png"), std::string::npos);
  EXPECT_EQ(granted.body, fileBytes(pagesFile("campaign/morvesta/design/top_logo.png")));

  const std::string refusals[] = {
      "",
      "Authorization: Basic bG9vcHVzZXI6d3JvbmdQYXNz\r\n",  // loopuser:wrongPass
      "Authorization: Basic bG9vcFBhc3M6bG9vcHVzZXI=\r\n",  // the pair the wrong way round
      "Authorization: Bearer bG9vcHVzZXI6bG9vcFBhc3M=\r\n",
  };
  for (const std::string& header : refusals) {
    SCOPED_TRACE(header);
    const rawclient::Answer refused = get(path, header);
    EXPECT_EQ(refused.status, 401);
    EXPECT_NE(refused.head.find("WWW-Authenticate: Basic"), std::string::npos);
    EXPECT_EQ(refused.body.find("PNG"), std::string::npos);
  }
}

}  // namespace

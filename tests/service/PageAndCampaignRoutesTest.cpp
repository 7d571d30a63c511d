// The pages of the web views and the campaign download server: pages answer as HTML by path, a
// folder by its index; campaign files answer only to the settings file's Basic pair, and any other
// request gets 401 and none of the file.
#include <gtest/gtest.h>

#include <cstdint>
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

std::string campaignFile(const std::string& folder, const std::string& name) {
  return std::string(SOLITAIRE_ASSETS_DIR) + "/Campaign/" + folder + "/" + name;
}

struct PngSize {
  uint32_t width = 0, height = 0;
  bool operator==(const PngSize&) const = default;
};

// Width and height from a PNG's header chunk; zero when the bytes are no PNG.
PngSize pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {};
  auto word = [&bytes](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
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
  EXPECT_EQ(granted.body, fileBytes(campaignFile("resources-hd", "top_logo.png")));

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

// The plain names are the pictures at two pixels per point, the "_small" names (old devices) the
// same pictures at one; each fills what it stands for on the phone's 320 x 568 point screen.
TEST_F(PageAndCampaignRoutesTest, CampaignPicturesAnswerAtTwoPixelsPerPointAndSmallAtOne) {
  struct Case {
    const char* name;
    PngSize points;
  };
  const Case cases[] = {
      {"top_bg", {320, 568}},
      {"top_logo", {320, 90}},
      {"top_btn_cp", {120, 40}},
      {"card_back_autumn", {50, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = std::string("/campaign/morvesta/design/") + c.name;
    const rawclient::Answer large = get(base + ".png", kExamplePair);
    const rawclient::Answer small = get(base + "_small.png", kExamplePair);
    ASSERT_EQ(large.status, 200);
    ASSERT_EQ(small.status, 200);
    EXPECT_EQ(large.body, fileBytes(campaignFile("resources-hd", std::string(c.name) + ".png")));
    EXPECT_EQ(small.body, fileBytes(campaignFile("resources", std::string(c.name) + ".png")));
    EXPECT_EQ(pngSize(small.body), c.points);
    EXPECT_EQ(pngSize(large.body), (PngSize{c.points.width * 2, c.points.height * 2}));
    EXPECT_EQ(get(base + "_small.png").status, 401) << "old devices' names need the pair too";
  }
  // The table's sheet: its halves are the frames the play screen shows for the campaign design,
  // each a whole screen at the sheet's scale.
  struct Sheet {
    const char* name;
    const char* frameSize;
  };
  const Sheet sheets[] = {{"bg_autumn", "{640,1136}"}, {"bg_autumn_small", "{320,568}"}};
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    const std::string base = std::string("/campaign/morvesta/design/") + sheet.name;
    const rawclient::Answer plist = get(base + ".plist", kExamplePair);
    ASSERT_EQ(plist.status, 200);
    EXPECT_EQ(get(base + ".png", kExamplePair).status, 200);
    for (const std::string& text : {std::string("<key>pre_bg_99</key>"), std::string("<key>pre_bg_99b</key>"),
                                    std::string("},") + sheet.frameSize + "}"}) {
      EXPECT_NE(plist.body.find(text), std::string::npos) << text;
    }
  }
  EXPECT_EQ(get("/campaign/morvesta/design/../../design/top_bg.png", kExamplePair).status, 404);
}

}  // namespace

// The app-parameter routes of the local service: the document for a keyed request with the root
// filled in, refusals of wrong requests and broken files, the message list and the picture.
#include "service/AppParamRoutes.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/LocalService.h"
#include "tests/service/RawClient.h"

namespace {

constexpr const char* kDocument = "/common_contents/brasquel/app_data/halvanis.json";
// A form the service accepts: the right app number and key. The refusal cases change or leave out
// one of these at a time.
constexpr const char* kForm = "appli_id=49&access_key=LoopWapiKey00001&user_id=12345";

// Runs against the local service and speaks HTTP by hand, so that status, head and body are seen
// just as sent. Tests may point the service at files of their own, and TearDown points it back.
class AppParamRoutesTest : public fixtures::LocalServiceTest {
 protected:
  // The files set are the service's, not the test's, so without this a broken or deleted temporary
  // file would stay in use for the next test.
  void TearDown() override {
    service::setAppParamFiles(example("app-params.json"), example("message_image.png"));
  }

  // Reads from the source tree, so the examples tested are the ones kept with the service.
  static std::string example(const std::string& name) {
    return std::string(SOLITAIRE_SOURCE_DIR) + "/service/data/" + name;
  }

  // The blank line ends the head and Content-Length tells the service how many bytes of form
  // follow it; a wrong count would cut the form or leave the service waiting.
  rawclient::Answer post(const std::string& path, const std::string& form) {
    const std::string request = "POST " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(localService().port()) +
                                "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(form.size()) + "\r\n\r\n" + form;
    return rawclient::exchange(localService().port(), request);
  }

  // Connection: close asks the service to end the connection after its answer, which marks the end
  // of the body.
  rawclient::Answer get(const std::string& path) {
    return rawclient::exchange(localService().port(),
                               "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  }

  std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = tempFile(name);
    // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of this
    // statement, so the file is complete before its path is handed on.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(AppParamRoutesTest, AKeyedRequestGetsTheDocumentWithTheServiceRootFilledIn) {
  const rawclient::Answer answer = post(kDocument, kForm);
  ASSERT_EQ(answer.status, 200);
  picojson::value document;
  // picojson's parse returns its error text, so an empty string means success.
  ASSERT_TRUE(picojson::parse(document, answer.body).empty());
  ASSERT_TRUE(document.is<picojson::object>());
  EXPECT_TRUE(document.contains("life") && document.contains("ad") && document.contains("notification"));
  const std::string image = document.get("message").get("image").to_str();
  EXPECT_EQ(image, "http://127.0.0.1:" + std::to_string(localService().port()) +
                       "/common_contents/brasquel/app_data/message_image.png");
  // Searches the raw body, so a placeholder left in another part of the document is found too, not
  // just one in the message.
  EXPECT_EQ(answer.body.find("${serviceRoot}"), std::string::npos);
}

// Follows the addresses in the example document as an app would: each design and the thumbnail
// must lie on this service and be answered with 200.
TEST_F(AppParamRoutesTest, TheExampleDocumentOffersDesignsAndAThumbnailSheetTheServiceHandsOut) {
  const rawclient::Answer answer = post(kDocument, kForm);
  ASSERT_EQ(answer.status, 200);
  picojson::value document;
  ASSERT_TRUE(picojson::parse(document, answer.body).empty());
  const picojson::value& download = document.get("download");
  const std::string root = "http://127.0.0.1:" + std::to_string(localService().port());
  // A design address names a lone picture (".png") or a sheet, whose description and picture lie
  // beside each other without their suffixes.
  auto expectServed = [this, &root](const std::string& url) {
    SCOPED_TRACE(url);
    // rfind with position 0 matches at the start alone, so this asks whether the address begins
    // with the root. A failure leaves the lambda, before substr cuts off a root that is not there.
    ASSERT_EQ(url.rfind(root, 0), 0u) << "on the service itself";
    const std::string path = url.substr(root.size());
    // The length is tested first, so that size() - 4 cannot wrap below zero on a short path.
    const bool picture = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    // A path ending in /a.png is fetched as it stands; one ending in /a is fetched twice, as
    // /a.plist and /a.png.
    for (const std::string& file : picture ? std::vector<std::string>{path}
                                           : std::vector<std::string>{path + ".plist", path + ".png"}) {
      EXPECT_EQ(get(file).status, 200) << file;
    }
  };
  for (const char* list : {"card", "cardBack", "background"}) {
    SCOPED_TRACE(list);
    ASSERT_TRUE(download.get(list).is<picojson::array>());
    const picojson::array& designs = download.get(list).get<picojson::array>();
    EXPECT_FALSE(designs.empty());
    // Starts at 0, so the first threshold must be above 0. The comparison is strict, so two
    // designs with equal thresholds fail as well.
    double threshold = 0;
    for (const picojson::value& design : designs) {
      EXPECT_GT(design.get("unlock").get<double>(), threshold) << "thresholds rise along a list";
      threshold = design.get("unlock").get<double>();
      expectServed(design.get("url").to_str());
    }
  }
  const picojson::value& thumbnail = download.get("thumbnail");
  EXPECT_EQ(thumbnail.get("date").to_str().size(), 8u) << "a date the app keeps to skip the next fetch";
  const std::string sheet = thumbnail.get("url").to_str();
  EXPECT_EQ(sheet.find(".png"), std::string::npos) << "the thumbnail is a sheet";
  expectServed(sheet);
}

TEST_F(AppParamRoutesTest, WrongRequestsAndBrokenDocumentsAreRefused) {
  struct Case {
    const char* name;
    std::string form;
    std::string document;
    int status;
  };
  // The first three cases have a sound document, so the refusal comes from the request: 400 for
  // the app, 403 for the key. The last two have a sound request and a bad document, one cut off
  // and one valid JSON but no object, and give 500.
  const Case cases[] = {
      {"another app", "appli_id=48&access_key=LoopWapiKey00001&user_id=", "{}", 400},
      {"no key", "appli_id=49&user_id=1", "{}", 403},
      {"a wrong key", "appli_id=49&access_key=LoopWapiKey00002&user_id=1", "{}", 403},
      {"a cut document", kForm, "{\"life\": {", 500},
      {"a list for a document", kForm, "[1, 2]", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew in each round, so every case is answered from its own document.
    service::setAppParamFiles(writeFile("params.json", c.document), example("message_image.png"));
    EXPECT_EQ(post(kDocument, c.form).status, c.status);
  }
  // The path is named but no file is written there. A missing document counts as the service's
  // failure, 500, and not as an unknown address.
  service::setAppParamFiles(tempFile("absent.json"), example("message_image.png"));
  EXPECT_EQ(post(kDocument, kForm).status, 500);
}

TEST_F(AppParamRoutesTest, TheMessageListAndItsPictureAreServed) {
  service::setAppParamFiles(
      writeFile("params.json", R"({"message": {"title_en": "Hi", "revision": 3}, "life": {}})"),
      writeFile("picture.png", "not really a picture"));
  const rawclient::Answer list = get("/common_contents/brasquel/app_data/messages.json");
  ASSERT_EQ(list.status, 200);
  picojson::value messages;
  ASSERT_TRUE(picojson::parse(messages, list.body).empty());
  EXPECT_EQ(messages.get("message").get("revision").get<double>(), 3);
  // The list is cut from the document: `message` is taken over and `life` left behind. A message
  // the document lacks is left out and not sent empty.
  EXPECT_FALSE(messages.contains("life"));
  EXPECT_FALSE(messages.contains("initialMessage"));

  const rawclient::Answer picture = get("/common_contents/brasquel/app_data/message_image.png");
  EXPECT_EQ(picture.status, 200);
  EXPECT_NE(picture.head.find("image/png"), std::string::npos);
  // The bytes go out as they lie in the file: the content is not looked at, and the type is
  // image/png all the same.
  EXPECT_EQ(picture.body, "not really a picture");

  service::setAppParamFiles(tempFile("params.json"), tempFile("absent.png"));
  // A missing picture is a 404, unlike the missing document, which is a 500.
  EXPECT_EQ(get("/common_contents/brasquel/app_data/message_image.png").status, 404);
}

}  // namespace

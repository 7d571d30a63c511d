// The app-parameter document of the app, its message list and the message picture, served from
// files the service is given. "${serviceRoot}" in the document becomes the service's own root, so
// links to the picture work on whatever port the service runs.
#include "service/AppParamRoutes.h"

#include <picojson.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "service/Routes.h"

namespace service {
namespace {

constexpr const char* kDocumentPath = "/common_contents/brasquel/app_data/halvanis.json";
constexpr const char* kMessagesPath = "/common_contents/brasquel/app_data/messages.json";
constexpr const char* kImagePath = "/common_contents/brasquel/app_data/message_image.png";
constexpr const char* kAppliId = "49";
constexpr const char* kRootPlaceholder = "${serviceRoot}";

struct Files {
  std::mutex lock;
  std::string document = std::string(SOLITAIRE_SERVICE_DATA_DIR) + "/app-params.json";
  std::string image = std::string(SOLITAIRE_SERVICE_DATA_DIR) + "/message_image.png";
};

Files& files() {
  static Files instance;
  return instance;
}

bool readFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *text = out.str();
  return static_cast<bool>(in) || in.eof();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Compares the whole key whatever the first differing letter, so answer times say nothing of it.
bool sameKey(const std::string& given, const std::string& expected) {
  if (expected.empty() || given.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return difference == 0;
}

void fail(Response& response, int ret, int status) {
  picojson::object reply;
  reply["ret"] = picojson::value(static_cast<double>(ret));
  setJson(response, picojson::value(reply), status);
}

// The document as served: read, its root placeholder filled from the request's host, and parsed,
// so a broken file is an error of the service and never a half document.
bool loadDocument(const Request& request, picojson::value* document) {
  std::string path;
  {
    std::lock_guard<std::mutex> guard(files().lock);
    path = files().document;
  }
  std::string text;
  if (!readFile(path, &text)) return false;
  const std::string* host = request.header("Host");
  replaceAll(text, kRootPlaceholder, "http://" + (host != nullptr ? *host : std::string("127.0.0.1")));
  const std::string error = picojson::parse(*document, text);
  return error.empty() && document->is<picojson::object>();
}

void serveDocument(const std::string& accessKey, const Request& request, Response& response) {
  if (request.formValue("appli_id") != kAppliId) {
    fail(response, 1, 400);
    return;
  }
  if (!sameKey(request.formValue("access_key"), accessKey)) {
    fail(response, 3, 403);
    return;
  }
  picojson::value document;
  if (!loadDocument(request, &document)) {
    fail(response, 2, 500);
    return;
  }
  setJson(response, document);
}

void serveMessages(const Request& request, Response& response) {
  picojson::value document;
  if (!loadDocument(request, &document)) {
    fail(response, 2, 500);
    return;
  }
  picojson::object messages;
  const picojson::object& members = document.get<picojson::object>();
  for (const char* name : {"initialMessage", "message"}) {
    const auto found = members.find(name);
    if (found != members.end()) messages[name] = found->second;
  }
  setJson(response, picojson::value(messages));
}

void serveImage(const Request&, Response& response) {
  std::string path;
  {
    std::lock_guard<std::mutex> guard(files().lock);
    path = files().image;
  }
  std::string bytes;
  if (!readFile(path, &bytes)) {
    fail(response, 2, 404);
    return;
  }
  response.status = 200;
  response.contentType = "image/png";
  response.body = std::move(bytes);
}

}  // namespace

void setAppParamFiles(const std::string& documentPath, const std::string& messageImagePath) {
  std::lock_guard<std::mutex> guard(files().lock);
  files().document = documentPath;
  files().image = messageImagePath;
}

void addAppParamRoutes(RouteContext& context) {
  const std::string accessKey = context.accessKey;
  routeGetAndPost(context.server, kDocumentPath, [accessKey](const Request& request, Response& response) {
    serveDocument(accessKey, request, response);
  });
  routeGetAndPost(context.server, kMessagesPath, serveMessages);
  routeGetAndPost(context.server, kImagePath, serveImage);
}

}  // namespace service

// Endpoints under "/test/" for the HTTP client's tests: echo, delayed reply, chosen status, file bodies.
#include "service/TestRoutes.h"

#include <picojson.h>

#include <charconv>
#include <chrono>
#include <optional>

#include "service/Routes.h"

namespace service {
namespace {

// Serves replies that a client test can predict exactly. Handlers read their parameters as text
// and pass numbers through strict parsers, which give nullopt for empty text, trailing characters
// or a value out of range; the handler then answers 400 with ret 1. Most replies depend on the
// request alone. The script endpoints instead change the server's shared scripted replies, and the
// delay endpoint waits on the server itself so that a stop can cut it short.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Fractions and exponents are accepted, so "0.25" and "1e1" both pass, but "5s" does not. The
// negated range refuses "nan" as well, which the parser itself accepts.
std::optional<double> seconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!(value >= 0.0 && value <= 60.0)) return std::nullopt;
  return value;
}

// A list of [name, value] pairs, not an object, keeps the order and repeated names: "a=1&a=2"
// becomes [["a","1"],["a","2"]].
picojson::value pairs(const Fields& fields) {
  picojson::array list;
  for (const Field& field : fields) {
    list.push_back(
        picojson::value(picojson::array{picojson::value(field.name), picojson::value(field.value)}));
  }
  return picojson::value(list);
}

void badRequest(Response& response, const std::string& what) {
  picojson::object reply;
  reply["ret"] = picojson::value(1.0);
  reply["error"] = picojson::value(what);
  setJson(response, picojson::value(reply), 400);
}

void echo(const Request& request, Response& response) {
  picojson::object reply;
  reply["ret"] = picojson::value(0.0);
  reply["method"] = picojson::value(request.method);
  reply["path"] = picojson::value(request.path);
  reply["query"] = pairs(request.queryFields);
  reply["fields"] = pairs(request.form);
  reply["headers"] = pairs(request.headers);
  reply["body"] = picojson::value(request.body);
  setJson(response, picojson::value(reply));
  response.headers.push_back({"X-Echo-Fields", std::to_string(request.form.size())});
}

void status(const Request& request, Response& response) {
  auto code = wholeNumber(request.queryValue("code"), 200, 599);
  if (!code) return badRequest(response, "code must be 200-599");
  response.status = static_cast<int>(*code);
  response.contentType = "text/plain";
  response.body = request.queryValue("body", "status " + std::to_string(*code));
}

void file(const Request& request, Response& response) {
  auto size = wholeNumber(request.queryValue("size"), 0, kMaxTestFileBytes);
  // The upper limit of 2^30 fits an unsigned, so the cast below loses nothing.
  auto seed = wholeNumber(request.queryValue("seed", "0"), 0, 1 << 30);
  if (!size || !seed) return badRequest(response, "size must be 0-16777216");
  response.contentType = "application/octet-stream";
  response.body = testFileBytes(static_cast<size_t>(*size), static_cast<unsigned>(*seed));
}

void truncated(const Request& request, Response& response) {
  auto size = wholeNumber(request.queryValue("size"), 1, kMaxTestFileBytes);
  // The limit of sent depends on size: with size=10 it may be 0 to 9, so at least one byte is held
  // back. When size is missing or bad the limit becomes -1, which no value meets, and one check
  // below covers both.
  auto sent = wholeNumber(request.queryValue("sent"), 0, size.value_or(0) - 1);
  if (!size || !sent) return badRequest(response, "need size >= 1 and sent < size");
  response.contentType = "application/octet-stream";
  response.body = testFileBytes(static_cast<size_t>(*size), 0);
  response.sendOnly = static_cast<size_t>(*sent);
}

// The scripted replies over HTTP, for runs that drive the service from outside the process.
void script(ScriptedReplies& scripts, const Request& request, Response& response) {
  auto code = wholeNumber(request.formValue("status", "200"), 100, 599);
  auto wait = seconds(request.formValue("delay", "0"));
  const std::string path = request.formValue("path");
  if (!code || !wait || path.empty() || path[0] != '/') {
    return badRequest(response, "need path starting with /, status 100-599, delay 0-60");
  }
  ScriptedReply reply{static_cast<int>(*code), request.formValue("body"), *wait,
                      request.formValue("content_type", "application/json")};
  // The checks above match the ones in set, so this refusal shows only if the two come to differ.
  if (!scripts.set(path, reply)) return badRequest(response, "script refused");
  setJson(response, picojson::value(picojson::object{{"ret", picojson::value(0.0)}}));
}

void clearScripts(ScriptedReplies& scripts, const Request& request, Response& response) {
  // An empty path reaches clear as it is and removes every script, not just one.
  scripts.clear(request.formValue("path"));
  setJson(response, picojson::value(picojson::object{{"ret", picojson::value(0.0)}}));
}

}  // namespace

// The factor 31 is odd, so the 256 bytes of a block are all different, and i >> 8 shifts each
// block against the one before. With seed 1, byte 0 is 7 and byte 256 is (7936 + 7 + 1) & 0xFF =
// 8. Tests compare against this same function, so both sides change together.
std::string testFileBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

void addTestRoutes(RouteContext& context) {
  HttpServer& server = context.server;
  routeGetAndPost(server, "/test/echo", echo);
  routeGetAndPost(server, "/test/status", status);
  routeGetAndPost(server, "/test/file", file);
  routeGetAndPost(server, "/test/truncated", truncated);
  // The handlers run after this function has returned, so they capture pointers to the server and
  // its replies, never the context; the server must outlive them.
  ScriptedReplies* scripts = &server.scriptedReplies();
  server.route("POST", "/test/script", [scripts](const Request& request, Response& response) {
    script(*scripts, request, response);
  });
  server.route("POST", "/test/script/clear", [scripts](const Request& request, Response& response) {
    clearScripts(*scripts, request, response);
  });
  HttpServer* owner = &server;
  routeGetAndPost(server, "/test/delay", [owner](const Request& request, Response& response) {
    auto wait = seconds(request.queryValue("seconds"));
    if (!wait) return badRequest(response, "seconds must be 0-60");
    // Cut to whole milliseconds: 0.25 waits 250 ms, and anything below 0.001 does not wait.
    auto duration = std::chrono::milliseconds(static_cast<long long>(*wait * 1000.0));
    picojson::object reply;
    // False means the server was stopped during the wait; the answer is then 503 with ret 1, while
    // "delayed" still gives the time asked for.
    bool waited = owner->waitUnlessStopped(duration);
    reply["ret"] = picojson::value(waited ? 0.0 : 1.0);
    reply["delayed"] = picojson::value(*wait);
    setJson(response, picojson::value(reply), waited ? 200 : 503);
  });
}

}  // namespace service

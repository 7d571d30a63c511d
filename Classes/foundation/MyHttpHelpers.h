// Form POSTs and downloads to the web service through the engine's HTTP client; replies on the game thread.
#pragma once

#include <picojson.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/net/HttpFields.h"

namespace engine {
class HttpRequest;
class JsonNode;
struct HttpReply;
}  // namespace engine

class MyHttpHelpers {
 public:
  /// Header lines as the engine's client sends them ("Name: value").
  using Headers = std::vector<std::string>;
  /// Body fields in order; keys are sent as given, values percent-encoded.
  using Params = engine::HttpFields;
  using TextCallback = std::function<void(int status, const std::string& body)>;
  using TreeCallback = std::function<void(int status, const engine::JsonNode* root)>;
  using ValueCallback = std::function<void(int status, const picojson::value& value)>;
  using SaveCallback = std::function<void(int status, bool ok)>;

  /// One request: kept alive by its engine request until the reply has been handed to the callback.
  class MyHttpClient : public engine::Object {
   public:
    MyHttpClient();
    ~MyHttpClient() override;
    virtual bool init();

    /// Sends the form POST; the reply goes to the callback of the shape given (the others are cleared).
    void post(const std::string& url, const Params& params, TextCallback callback);
    void post(const std::string& url, const Params& params, TreeCallback callback);
    void post(const std::string& url, const Params& params, ValueCallback callback);
    /// Sends the POST as a download into the save path.
    void post(const std::string& url, const Params& params, SaveCallback callback);

    /// Hands the body to the text, tree or picojson callback.
    void responseCallback(engine::HttpRequest& request, const engine::HttpReply& reply);
    /// Tells the save callback whether the file was written whole from a status 200 reply.
    void responseCallbackSave(engine::HttpRequest& request, const engine::HttpReply& reply);

    /// Clients alive now (tests of their lifetime).
    static long liveCount();

    Headers mHeaders;
    TextCallback mTextCallback;
    TreeCallback mTreeCallback;
    ValueCallback mValueCallback;
    SaveCallback mSaveCallback;
    std::string mSavePath;

   private:
    enum class Handler { Body, Save };
    void clearCallbacks();
    void send(const std::string& url, const Params& params, Handler handler);
  };

  /// Form POST; the callback runs once on the game thread in a later frame with the status (0 when
  /// no reply came) and the raw body.
  static void post(const std::string& url, const Headers& headers, const Params& params,
                   TextCallback callback);
  /// The same with the body read by the engine's JSON tree reader: null when it does not parse; the
  /// tree lives only during the callback.
  static void post(const std::string& url, const Headers& headers, const Params& params,
                   TreeCallback callback);
  /// The same with the body parsed by picojson: a null value (and picojson's last error) when it does not
  /// parse.
  static void post(const std::string& url, const Headers& headers, const Params& params,
                   ValueCallback callback);
  /// POST whose status 200 body replaces the file at savePath (through a temporary file); ok only when
  /// the file was written whole. A failed download leaves the old file untouched.
  static void download(const std::string& url, const Headers& headers, const Params& params,
                       const std::string& savePath, SaveCallback callback);
};

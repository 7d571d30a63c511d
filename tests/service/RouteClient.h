// What the route tests share: form posts to the in-process service and counts read from its SQLite
// file, so that each refusal can be checked to have stored nothing.
#pragma once

#include <gtest/gtest.h>
#include <picojson.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/LocalService.h"
#include "service/ServiceDb.h"
#include "tests/service/RawClient.h"

namespace routeclient {

using Form = std::vector<std::pair<std::string, std::string>>;

inline std::string encode(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
      continue;
    }
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0x0F];
  }
  return out;
}

inline std::string formBody(const Form& form) {
  std::string body;
  for (const auto& [name, value] : form)
    body += (body.empty() ? "" : "&") + encode(name) + "=" + encode(value);
  return body;
}

/// POSTs a body with a content type and reads the whole answer.
inline rawclient::Answer postBody(int port, const std::string& path, const std::string& body,
                                  const std::string& type = "application/x-www-form-urlencoded") {
  const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return rawclient::exchange(port, request);
}

inline rawclient::Answer get(int port, const std::string& path) {
  return rawclient::exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

/// The keys of the example settings, which the fixture's service is given.
inline constexpr const char* kWapiKey = "LoopWapiKey00001";
inline constexpr const char* kRankingKey = "0123456789abcdef";

/// The route tests' fixture: a fresh service, form posts, counts and registration.
class RoutesTest : public fixtures::LocalServiceTest {
 protected:
  rawclient::Answer post(const std::string& path, const Form& form) {
    return postBody(localService().port(), path, formBody(form));
  }
  /// The answer's JSON document; null when it is not JSON.
  static picojson::value json(const rawclient::Answer& answer) {
    picojson::value document;
    if (!picojson::parse(document, answer.body).empty()) return picojson::value();
    return document;
  }
  /// One number the statement gives (COUNT(*) and the like); -1 when it fails.
  long long number(const std::string& sql, const std::vector<service::SqlValue>& params = {}) {
    std::vector<service::SqlRow> rows;
    if (!localService().get().db().run(sql, params, &rows) || rows.empty()) return -1;
    return std::get<long long>(rows[0][0]);
  }
  long long rows(const std::string& table) { return number("SELECT COUNT(*) FROM " + table); }
  /// Registers a player and answers the id it was given (empty when refused).
  std::string registerPlayer(const std::string& nickname, const std::string& country = "JPN") {
    Form form{{"app_id", "49"}, {"nickname", nickname}};
    if (!country.empty()) form.push_back({"contry", country});
    const picojson::value reply = json(post("/rest/wapi/ranking/@regist_user/", form));
    const picojson::value& id = reply.get("userId");
    return id.is<std::string>() ? id.get<std::string>() : std::string();
  }
};

}  // namespace routeclient

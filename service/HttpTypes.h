// The request and response values the local service's handlers see; fields keep their arrival order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpFields.h"

namespace service {

/// One name/value pair: a header, a query parameter or a form field (the engine's HTTP field type).
using Field = engine::HttpField;
using Fields = engine::HttpFields;

/// The first field of that name (header names compare without case); null when missing.
const Field* findField(const Fields& fields, std::string_view name, bool ignoreCase);

struct Request {
  std::string method;
  /// Path of the target, without the query.
  std::string path;
  /// Raw query text after "?", empty when none.
  std::string query;
  Fields queryFields;
  /// Header lines in arrival order, names as sent, values without surrounding spaces.
  Fields headers;
  /// Raw body bytes.
  std::string body;
  /// Decoded form fields in body order when the body is application/x-www-form-urlencoded.
  Fields form;

  /// First header of that name (case-insensitive); null when missing.
  const std::string* header(std::string_view name) const;
  std::string queryValue(std::string_view name, const std::string& defaultValue = {}) const;
  std::string formValue(std::string_view name, const std::string& defaultValue = {}) const;
};

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  /// Extra header lines (Content-Type, Content-Length and Connection are written by the server).
  Fields headers;
  /// Test aid: announce the whole body's length but send only this many bytes, then close.
  std::optional<size_t> sendOnly;
};

using Handler = std::function<void(const Request&, Response&)>;

/// The segments of a path between its slashes: "/a/b/" gives "", "a", "b", "".
std::vector<std::string> pathSegments(const std::string& path);

/// The reason phrase of a status code ("OK", "Not Found"…); "Status" for codes it does not know.
const char* reasonPhrase(int status);

}  // namespace service

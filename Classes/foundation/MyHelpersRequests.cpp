// MyHelpers: the forwarders through which every web request leaves, and the test of a reply's success.
#include "MyHelpers.h"

#include <picojson.h>

#include <algorithm>

#include "MyHttpHelpers.h"

namespace {

// An empty list accepts every code, even the -1 that stands for a missing "ret". With {0} in the
// list, such a reply fails.
bool acceptedCode(int ret, const std::vector<int>& acceptedRet) {
  return acceptedRet.empty() || std::find(acceptedRet.begin(), acceptedRet.end(), ret) != acceptedRet.end();
}

// "ret" of a reply object as an int; -1 when it is missing or not a number.
int retOf(const picojson::value& reply) {
  if (!reply.is<picojson::object>()) return -1;
  const picojson::object& object = reply.get<picojson::object>();
  auto found = object.find("ret");
  if (found == object.end() || !found->second.is<double>()) return -1;
  double ret = found->second.get<double>();
  // Converting a double outside the int range is undefined, so the range is tested before the
  // cast. The negated form also catches NaN, for which both comparisons are false. A fraction is
  // cut off: 2.9 becomes 2.
  if (!(ret > -2147483648.0 && ret < 2147483648.0)) return -1;
  return static_cast<int>(ret);
}

}  // namespace

// The three overloads differ only in the callback type, and that type decides in which form the
// reply arrives. The explicit wrapper picks the matching MyHttpHelpers::post overload.
void MyHelpers::postRequest(const std::string& url, const std::vector<std::string>& headers,
                            const RequestFields& fields, TreeReply callback) {
  MyHttpHelpers::post(url, headers, fields, MyHttpHelpers::TreeCallback(std::move(callback)));
}

void MyHelpers::postRequest(const std::string& url, const std::vector<std::string>& headers,
                            const RequestFields& fields, ValueReply callback) {
  MyHttpHelpers::post(url, headers, fields, MyHttpHelpers::ValueCallback(std::move(callback)));
}

void MyHelpers::postRequest(const std::string& url, const std::vector<std::string>& headers,
                            const RequestFields& fields, TextReply callback) {
  MyHttpHelpers::post(url, headers, fields, MyHttpHelpers::TextCallback(std::move(callback)));
}

void MyHelpers::download(const std::string& url, const std::vector<std::string>& headers,
                         const RequestFields& fields, const std::string& path, DownloadReply callback) {
  MyHttpHelpers::download(url, headers, fields, path, std::move(callback));
}

// The status must be exactly 200, so other 2xx codes fail too, and a null tree fails before "ret"
// is looked up.
bool MyHelpers::isReplySuccess(int status, const engine::JsonNode* root,
                               const std::vector<int>& acceptedRet) {
  if (status != 200 || root == nullptr) return false;
  return acceptedCode(Json_getInt(root, "ret", -1), acceptedRet);
}

// Applies the same rule to a picojson reply. A null value fails outright, but another non-object,
// such as an array, counts as code -1 and so passes when acceptedRet is empty.
bool MyHelpers::isReplySuccess(int status, const picojson::value& reply,
                               const std::vector<int>& acceptedRet) {
  if (status != 200 || reply.is<picojson::null>()) return false;
  return acceptedCode(retOf(reply), acceptedRet);
}

// The local service's url-encoded readers, which see every request's target and form body.
#include "service/UrlEncoded.h"

#include "FuzzSupport.h"

// Three decoding paths take the same input, each bound by one rule: the result has no more bytes
// than the source, as when %41 shrinks to A.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string sent = fuzz::text(data, size);
  const service::Fields fields = service::parseUrlEncoded(sent);
  size_t decoded = 0;
  for (const service::Field& field : fields) decoded += field.name.size() + field.value.size();
  fuzz::require(decoded <= sent.size(), "decoding never lengthens a text");
  service::Request split;
  service::splitTarget(sent, split);
  // The extra 1 is the question mark: "/a?b=1" gives 2 + 3 + 1 = 6.
  fuzz::require(split.path.size() + (split.query.empty() ? 0 : split.query.size() + 1) <= sent.size(),
                "split target longer than the target");
  fuzz::require(service::urlDecode(sent, false).size() <= sent.size(), "a decoded text is no longer");
  return 0;
}

// Building application/x-www-form-urlencoded bodies from ordered name/value pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes every byte except letters, digits and "-", ".", "_", "~" (as "%XX", upper-case hex).
std::string urlEncode(const std::string& text);

/// "name=value" pairs joined by "&" in order, names and values url-encoded; empty for no fields.
std::string formBody(const FormFields& fields);

}  // namespace engine

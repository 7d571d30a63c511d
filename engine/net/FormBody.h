// Building application/x-www-form-urlencoded bodies from ordered name/value pairs.
#pragma once

#include <string>

#include "engine/net/HttpFields.h"

namespace engine {

/// The case of the hex digits of "%XX"; both decode alike, but peers may compare the bytes.
enum class HexCase { Upper, Lower };

/// Whether form names are percent-encoded like the values, or sent as given (names that the code
/// itself writes, already safe).
enum class FormNames { Encoded, AsGiven };

/// Percent-encodes every byte except letters, digits and "-", ".", "_", "~" (as "%XX").
std::string urlEncode(const std::string& text, HexCase hexCase = HexCase::Upper);

/// "name=value" pairs joined by "&" in order, values url-encoded (names too unless AsGiven); empty
/// for no fields.
std::string formBody(const HttpFields& fields, HexCase hexCase = HexCase::Upper,
                     FormNames names = FormNames::Encoded);

}  // namespace engine

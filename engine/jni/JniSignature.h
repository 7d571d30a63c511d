// Reading a JNI method signature such as "(ILjava/lang/String;[B)Z".
#pragma once

#include <optional>
#include <string>

namespace engine {

/// A signature's parameter letters ('L' for objects and arrays) and its return letter ('L' for an
/// object or an array), or nullopt when the signature is malformed.
struct JniSignature {
  std::string parameterKinds;
  char returnKind = 'V';
};
std::optional<JniSignature> parseJniSignature(const std::string& signature);

}  // namespace engine

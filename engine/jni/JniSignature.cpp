// Reading a JNI method signature.
#include "engine/jni/JniSignature.h"

#include <cstring>

namespace engine {

// Walks the parameter list up to ')', storing one letter per parameter, then reads the return
// letter; "(I[BLjava/lang/String;)Z" gives "ILL" and 'Z'. A 'V' among the parameters is refused.
std::optional<JniSignature> parseJniSignature(const std::string& signature) {
  JniSignature parsed;
  const char* p = signature.c_str();
  if (*p != '(') return std::nullopt;
  ++p;
  while (*p != ')') {
    bool array = false;
    while (*p == '[') {
      array = true;
      ++p;
    }
    const char kind = *p;
    if (kind == 'L') {
      while (*p != ';' && *p != '\0') ++p;
      if (*p == '\0') return std::nullopt;
    } else if (kind == '\0' || std::strchr("ZBCSIJFD", kind) == nullptr) {
      return std::nullopt;
    }
    parsed.parameterKinds.push_back(array ? 'L' : kind);
    ++p;
  }
  char r = p[1];
  if (r == '[') r = 'L';
  // strchr also finds the terminating zero of its list, so '\0' has to be ruled out first.
  if (r == '\0' || std::strchr("VZBCSIJFDL", r) == nullptr) return std::nullopt;
  parsed.returnKind = r;
  return parsed;
}

}  // namespace engine

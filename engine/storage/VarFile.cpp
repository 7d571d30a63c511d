// Value-map files: property-list documents read into, and written from, a VarMap.
#include "engine/storage/VarFile.h"

#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Plist.h"

namespace engine {
namespace {
constexpr const char* kTag = "VarFile";
}

VarMap VarFile::read(const std::string& path) {
  const std::optional<std::string> bytes = storage::readFileBytes(path);
  if (!bytes) {
    const int error = errno;
    const LogPriority priority = error == ENOENT ? LogPriority::Info : LogPriority::Warn;
    log(priority, kTag, "cannot read " + path + " (" + std::strerror(error) + "); using an empty map");
    return {};
  }
  std::string parseError;
  std::optional<Var> root = Plist::parse(*bytes, &parseError);
  if (!root) {
    log(LogPriority::Warn, kTag, "malformed " + path + " (" + parseError + "); using an empty map");
    return {};
  }
  if (root->type() != Var::Type::Map) {
    log(LogPriority::Warn, kTag,
        path + " holds a " + Var::typeName(root->type()) + ", not a dict; using an empty map");
    return {};
  }
  return std::move(root->map());
}

bool VarFile::write(const VarMap& map, const std::string& path) {
  std::string error;
  if (!storage::replaceFileAtomically(path, Plist::serialize(Var(map)), &error)) {
    log(LogPriority::Error, kTag, "cannot write " + path + " (" + error + ")");
    return false;
  }
  return true;
}

}  // namespace engine

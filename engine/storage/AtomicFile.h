// Whole-file reads and atomic whole-file replacement, shared by the storage area.
#pragma once

#include <optional>
#include <string>

namespace engine::storage {

/// The file's bytes, or nullopt when it cannot be opened or read (errno tells why).
std::optional<std::string> readFileBytes(const std::string& path);

/// Who may read a replaced file: the user alone (preferences, saved games), or everyone the umask lets
/// (pictures and downloads that other parts of the platform show).
enum class FileAccess { OwnerOnly, Shared };

/// Writes bytes to a temporary file beside path, checks the full size, flushes it to disk and renames
/// it over path. False on any failure; the old file is then untouched and the temporary file removed.
/// On failure *error (when given) says which step failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                           FileAccess access = FileAccess::OwnerOnly);

}  // namespace engine::storage

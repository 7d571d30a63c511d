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

/// Creates a new, empty temporary file beside `path` (same folder, so a rename never crosses file
/// systems), named "<path>.tmp-XXXXXX" with six random letters or digits: the one naming of the
/// engine's temporary files. Answers its descriptor (close-on-exec, mode 0600) and sets `temporaryPath`;
/// -1 with errno set on failure.
int createTemporaryBeside(const std::string& path, std::string& temporaryPath);

/// Whether a file name (without folder) has exactly the form createTemporaryBeside gives it.
bool isTemporaryFileName(const std::string& name);

/// Removes from `folder` (not its sub-folders) the regular files whose names are of our temporary
/// form: what a write killed midway leaves behind. Every other entry stays, look-alikes, folders and
/// links included. Answers how many were removed and logs that number.
/// NOTE: for the start of the app, before anything writes there: a temporary file being written at the
/// same moment would be removed too.
int removeStaleTemporaryFiles(const std::string& folder);

/// Writes bytes to a temporary file beside path, checks the full size, flushes it to disk and renames
/// it over path. False on any failure; the old file is then untouched and the temporary file removed.
/// On failure *error (when given) says which step failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                           FileAccess access = FileAccess::OwnerOnly);

}  // namespace engine::storage

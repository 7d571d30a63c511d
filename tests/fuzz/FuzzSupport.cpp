// The shared part of the fuzz harnesses.
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "engine/log/Log.h"

namespace fuzz {

void require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void silenceLog() {
  engine::setLogSink([](engine::LogPriority, const std::string&, const std::string&) {});
}

namespace {
std::string makeScratchFolder() {
  // In memory where the machine has it: the stores flush every file to disk, which would make
  // those harnesses a hundred times slower.
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
  std::string pattern = (base / "solitaire-fuzz-XXXXXX").string();
  require(::mkdtemp(pattern.data()) != nullptr, "mkdtemp of the scratch folder");
  static const std::string removeAtExit = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removeAtExit, ignored);
  });
  return pattern;
}
}  // namespace

const std::string& scratchFolder() {
  static const std::string folder = makeScratchFolder();
  return folder;
}

}  // namespace fuzz

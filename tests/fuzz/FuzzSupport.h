// What every fuzz harness shares: a quiet log, a scratch folder, and the check that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

/// The harness input as text (any bytes, NUL included).
inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Stops the run with a crash when a property does not hold, so libFuzzer keeps the input.
void require(bool holds, std::string_view what);

/// Drops every engine log line: readers log each refusal, and the fuzzer feeds them millions.
void silenceLog();

/// A folder of this process, made on first use and removed at exit; every harness writes only there.
const std::string& scratchFolder();

}  // namespace fuzz

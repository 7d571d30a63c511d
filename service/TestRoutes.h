// Helpers shared by the test endpoints and the tests that read what they serve.
#pragma once

#include <cstddef>
#include <string>

namespace service {

/// Largest body "/test/file" and "/test/truncated" serve.
constexpr size_t kMaxTestFileBytes = 16 * 1024 * 1024;

/// The deterministic bytes "/test/file?size=N&seed=S" serves.
std::string testFileBytes(size_t size, unsigned seed);

}  // namespace service

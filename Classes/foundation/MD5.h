// The MD5 message digest (RFC 1321) behind the toolkit's hex digests and transfer codes.
#pragma once

#include <cstddef>
#include <cstdint>

/// The running state of one digest.
/// NOTE: the functions below have C++ linkage on purpose: their mangled names can never
/// interpose on the C functions of the same names in the TLS library the HTTP client loads.
struct MD5_CTX {
  /// Bytes hashed so far: low 32 bits, then high 32 bits.
  uint32_t count[2];
  /// The four chaining words A, B, C, D.
  uint32_t state[4];
  /// Bytes of the block being filled (count modulo 64 of them are valid).
  unsigned char buffer[64];
};

/// Length of a digest in bytes.
constexpr size_t MD5_DIGEST_LENGTH = 16;

/// Starts a digest: the chaining words take their initial values, the byte count 0. Answers 1 (0 for null).
int MD5_Init(MD5_CTX* context);
/// Hashes `length` bytes of `data`; may be called any number of times. Answers 1 (0 for null input).
int MD5_Update(MD5_CTX* context, const void* data, size_t length);
/// Pads, writes the 16-byte digest to `result` and leaves the context used up. Answers 1 (0 for null).
int MD5_Final(unsigned char* result, MD5_CTX* context);

// MD5 as RFC 1321 describes it: 64-byte blocks, four rounds of sixteen steps, little-endian words.
#include "MD5.h"

#include <cstring>

namespace {

// The integer part of 2^32 * |sin(i + 1)|, one constant per step.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts: four per round, repeated over the round's sixteen steps.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must lie between 1 and 31, because shifting a 32-bit word by 32 is undefined; the shift table
// holds 4 to 23.
uint32_t rotateLeft(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// The bytes 01 02 03 04 give 0x04030201. Widening each byte before its shift keeps a high top byte
// out of the sign bit of an int.
uint32_t readLittleEndian(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void writeLittleEndian(uint32_t value, unsigned char* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Mixes one 64-byte block into the chaining words.
void transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = readLittleEndian(block + 4 * i);
  // The steps work on copies, because the old chaining words are still needed for the additions at
  // the end.
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    int round = step / 16;
    uint32_t mixed = 0;
    int index = 0;
    switch (round) {
      case 0:
        mixed = (b & c) | (~b & d);
        index = step;
        break;
      case 1:
        mixed = (d & b) | (~d & c);
        // Each round visits all sixteen words once in its own order: here step 16 reads word 1 and
        // step 17 word 6.
        index = (5 * step + 1) % 16;
        break;
      case 2:
        mixed = b ^ c ^ d;
        index = (3 * step + 5) % 16;
        break;
      default:
        mixed = c ^ (b | ~d);
        // Step 48 reads word 0 and step 49 word 7.
        index = (7 * step) % 16;
        break;
    }
    // The unsigned sums wrap modulo 2^32, as the algorithm requires.
    uint32_t next = b + rotateLeft(a + mixed + kSine[step] + words[index], kShift[round][step % 4]);
    // The order matters: each variable is copied on before it is overwritten, and the new b comes
    // last.
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// The count is in bytes, low half in count[0]; the high half is widened first so that the shift
// does not lose it.
uint64_t byteCount(const MD5_CTX* context) {
  return static_cast<uint64_t>(context->count[1]) << 32 | context->count[0];
}

void setByteCount(MD5_CTX* context, uint64_t count) {
  context->count[0] = static_cast<uint32_t>(count);
  context->count[1] = static_cast<uint32_t>(count >> 32);
}

}  // namespace

int MD5_Init(MD5_CTX* context) {
  if (context == nullptr) return 0;
  context->count[0] = 0;
  context->count[1] = 0;
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  std::memset(context->buffer, 0, sizeof(context->buffer));
  return 1;
}

int MD5_Update(MD5_CTX* context, const void* data, size_t length) {
  // A null pointer is accepted only with length 0.
  if (context == nullptr || (data == nullptr && length > 0)) return 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t count = byteCount(context);
  // Taken from the count before it grows: this is how many bytes of an unfinished block already
  // wait in the buffer.
  size_t used = static_cast<size_t>(count % 64);
  setByteCount(context, count + length);
  if (used > 0) {
    // With 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 go to the start
    // of the buffer below.
    size_t take = length < 64 - used ? length : 64 - used;
    std::memcpy(context->buffer + used, bytes, take);
    bytes += take;
    length -= take;
    used += take;
    // The block is still incomplete, so the bytes wait for the next call.
    if (used < 64) return 1;
    transform(context->state, context->buffer);
  }
  // Whole blocks are mixed straight from the caller's memory without passing through the buffer.
  for (; length >= 64; bytes += 64, length -= 64) transform(context->state, bytes);
  if (length > 0) std::memcpy(context->buffer, bytes, length);
  return 1;
}

int MD5_Final(unsigned char* result, MD5_CTX* context) {
  if (result == nullptr || context == nullptr) return 0;
  // The message length in bits, taken before padding, modulo 2^64.
  uint64_t bits = byteCount(context) * 8;
  unsigned char lengthBytes[8];
  writeLittleEndian(static_cast<uint32_t>(bits), lengthBytes);
  writeLittleEndian(static_cast<uint32_t>(bits >> 32), lengthBytes + 4);
  // One 0x80 byte, then zeros up to 56 bytes modulo 64, then the length.
  static const unsigned char kPadding[64] = {0x80};
  size_t used = static_cast<size_t>(byteCount(context) % 64);
  // Lengths run from 1 to 64, so the 0x80 byte always fits: 3 bytes used need 53, while 56 used
  // need 64 and spill into a further block.
  size_t padLength = used < 56 ? 56 - used : 120 - used;
  MD5_Update(context, kPadding, padLength);
  // These 8 bytes bring the block to exactly 64, so this call mixes the last block and the state
  // is final.
  MD5_Update(context, lengthBytes, sizeof(lengthBytes));
  for (int i = 0; i < 4; ++i) writeLittleEndian(context->state[i], result + 4 * i);
  // The chaining words are wiped too, so the context needs MD5_Init() before another message.
  std::memset(context, 0, sizeof(*context));
  return 1;
}

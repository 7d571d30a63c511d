// Sound files made in the tests: WAV files of a given length and Ogg pages of Vorbis and Opus streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

/// A PCM WAV file of `frames` sample frames; `extraChunk` puts an odd-sized "LIST" chunk before the data.
std::string wavBytes(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample, uint32_t frames,
                     bool extraChunk = false);

/// One Ogg page of a stream (no CRC: the length reader does not check it).
std::string oggPage(uint32_t serial, uint64_t granule, const std::string& payload, uint8_t headerType = 0);

/// A Vorbis identification header at a sample rate.
std::string vorbisHead(uint32_t sampleRate);
/// An Opus identification header with its pre-skip.
std::string opusHead(uint16_t preSkip);

}  // namespace audiotest

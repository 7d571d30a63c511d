// Reading the length of a sound file from its bytes: WAV, Ogg Vorbis and Ogg Opus.
#pragma once

#include <string>

namespace engine {

/// Seconds of sound in the file's bytes; negative when the format is not one of those or is malformed.
double soundDuration(const std::string& bytes);

}  // namespace engine

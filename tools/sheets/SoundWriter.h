// Generated sound files: short tones or silence, so every sound the game names exists.
#pragma once

#include <string>

#include "SheetManifest.h"

namespace sheets {

/// A mono 16-bit 22050 Hz WAV file of the sound: a sine tone fading out, or silence.
std::string soundBytes(const SoundSpec& sound);

}  // namespace sheets

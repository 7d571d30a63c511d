// Where the audio engine's decisions go when something can make them heard: the desktop host's sound
// output implements this; headless, no sink is installed and only the state is kept.
#pragma once

namespace engine {

struct EffectState;
struct MusicState;

/// Told about every change of what plays, in the order the audio engine made them.
///
/// NOTE: called with the audio engine's lock held, from whichever thread called the engine (the game
/// thread in the app): an implementation must return quickly and must not call back into Audio.
/// Effects that end by playing out their file's length are not reported: the output plays them out too.
class AudioSink {
 public:
  virtual ~AudioSink() = default;

  /// A new effect: its id, resolved file (fullPath, "" when missing), loop flag, pitch, pan and gain.
  virtual void effectStarted(const EffectState& effect) = 0;
  /// Stopped, displaced by a newer one, unloaded, or dropped at a reset.
  virtual void effectStopped(unsigned id) = 0;
  virtual void effectPaused(unsigned id, bool paused) = 0;
  virtual void effectsVolumeChanged(float volume) = 0;

  /// A track in place of the current one (fullPath "" when missing), from its start.
  virtual void musicStarted(const MusicState& music) = 0;
  virtual void musicStopped() = 0;
  virtual void musicPaused(bool paused) = 0;
  virtual void musicVolumeChanged(float volume) = 0;
};

}  // namespace engine

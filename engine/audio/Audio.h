// Sound effects and one music track. There is no sound device: the engine keeps the full state of what
// plays, so the game runs headless and tests assert on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioSink;

/// One effect that is playing or paused.
struct EffectState {
  unsigned id = 0;
  std::string path;      // as asked for
  std::string fullPath;  // resolved through Files; "" when the file is missing
  bool loop = false;
  bool paused = false;
  float pitch = 1;
  float pan = 0;
  float gain = 1;
  double duration = -1;  // seconds of the file; negative when not known
  double played = 0;     // seconds played so far (pauses excluded)
};

/// The music track.
struct MusicState {
  std::string path;  // the last track asked for; "" once stopped with its data released
  std::string fullPath;
  bool loop = false;
  bool playing = false;  // from play until stop, paused or not
  bool paused = false;
};

/// The audio engine: effects by file with numeric ids, and one music track. Thread-safe.
///
/// Ids start at 1 and are never 0 or 0xFFFFFFFF; stopping, pausing or resuming 0, 0xFFFFFFFF or any id
/// that is not listed does nothing. A looping effect is listed until stopped. A non-looping effect is
/// listed until stopped or, when its file's length is known (WAV, Ogg Vorbis, Ogg Opus), until that much
/// time has played on the engine clock (Clock::monotonic); an effect of unknown length (or a missing
/// file) stays listed until stopped. At most kMaxEffects are listed: a new one drops the oldest,
/// preferring one that does not loop, as a sound pool reuses its streams. A missing file is logged and
/// still gets an id.
class Audio {
 public:
  static constexpr unsigned kNoEffect = 0;
  static constexpr unsigned kInvalidEffect = 0xFFFFFFFF;
  static constexpr size_t kMaxEffects = 32;

  // --- Effects ----------------------------------------------------------------------------
  /// Starts an effect (name resolved through Files) and answers its id.
  static unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0,
                             float gain = 1);
  static void stopEffect(unsigned id);
  static void pauseEffect(unsigned id);
  static void resumeEffect(unsigned id);
  static void pauseAllEffects();
  static void resumeAllEffects();
  static void stopAllEffects();
  /// Volume of every effect, clamped to [0, 1].
  static void setEffectsVolume(float volume);
  static float effectsVolume();
  /// Reads an effect's file ahead of its first play (its length is kept).
  static void preloadEffect(const std::string& path);
  /// Forgets a preloaded file and stops the effects playing it.
  static void unloadEffect(const std::string& path);

  // --- Music ------------------------------------------------------------------------------
  /// Plays a track in place of the current one. NOTE: the track plays until stopped, looping or not.
  static void playMusic(const std::string& path, bool loop = true);
  /// Stops the track; releasing its data also forgets which track it was.
  static void stopMusic(bool releaseData = false);
  static void pauseMusic();
  static void resumeMusic();
  /// True from playMusic until stopMusic, paused or not.
  static bool isMusicPlaying();
  /// Music volume, clamped to [0, 1].
  static void setMusicVolume(float volume);
  static float musicVolume();

  // --- State, for tests -------------------------------------------------------------------
  /// The listed effects, oldest first.
  static std::vector<EffectState> effects();
  /// A listed effect, or nothing.
  static std::optional<EffectState> effect(unsigned id);
  static MusicState music();
  /// Full paths of the preloaded files, sorted.
  static std::vector<std::string> preloaded();
  /// One line per call, oldest first (the last kMaxCalls), e.g. "playEffect a.ogg loop=0 -> 3".
  static std::vector<std::string> calls();
  static constexpr size_t kMaxCalls = 1000;

  // --- Output -----------------------------------------------------------------------------
  /// Installs the sink told about every later change (null: none). It is told the volumes at once, and
  /// the music when a track plays; effects already listed are not replayed. It must stay alive until
  /// replaced or removed.
  static void setSink(AudioSink* sink);

  /// Back to the start: nothing listed or preloaded, volumes 1, ids from 1, no call lines. The sink
  /// stays installed and hears the listed effects and the music stop.
  static void reset();
};

}  // namespace engine

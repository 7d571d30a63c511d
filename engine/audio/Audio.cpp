// The audio engine's state: listed effects with their ids and play time, the music track, volumes, the call
// log.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "engine/audio/AudioSink.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace engine {
namespace {

// Keeps one process-wide record of the listed effects, the music track and the volumes, and
// mirrors changes to an optional sink. A public call takes the mutex, playback commands also add a
// log line, and the helpers below then change the state and tell the sink. Nothing ticks in the
// background: play time is worked out from the clock when asked for, and ended effects are swept
// out when a call needs the list. The helpers expect the mutex to be held already; it is not
// recursive, so they must not call the public functions.
constexpr const char* kTag = "audio";

// Play time is kept in two parts so that pauses do not count. Started at 10, paused at 13 and
// resumed at 20, an effect has playedBefore 3 and resumedAt 20, so at 21 it has played 3 + 1 = 4
// seconds.
struct Playing {
  EffectState state;
  double resumedAt = 0;  // clock time the current stretch of playing began (when not paused)
  double playedBefore = 0;
};

struct AudioState {
  std::mutex mutex;
  std::deque<Playing> effects;            // oldest first
  std::map<std::string, double> lengths;  // file length by full path, for preloaded and played files
  std::set<std::string> preloaded;        // full paths
  MusicState music;
  float effectsVolume = 1;
  float musicVolume = 1;
  unsigned nextId = 1;
  std::deque<std::string> calls;
  // Not owned: it is only called through, never deleted here.
  AudioSink* sink = nullptr;
};

// Built on first use, which C++ makes safe when several threads arrive at once.
AudioState& state() {
  static AudioState s;
  return s;
}

void note(AudioState& s, std::string line) {
  s.calls.push_back(std::move(line));
  while (s.calls.size() > Audio::kMaxCalls) s.calls.pop_front();
}

// Text beyond 511 characters is cut off, so a very long path shortens its log line. Strings must
// be passed as c_str().
std::string format(const char* fmt, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

// While paused, resumedAt is out of date, so only the earlier stretches count.
double playedSeconds(const Playing& p, double now) {
  return p.playedBefore + (p.state.paused ? 0 : std::max(0.0, now - p.resumedAt));
}

// Drops the non-looping effects whose known length has been played.
void dropFinished(AudioState& s) {
  const double now = Clock::monotonic();
  std::erase_if(s.effects, [now](const Playing& p) {
    // A negative duration means unknown and never ends here; a duration of 0 ends at the first
    // sweep.
    return !p.state.loop && p.state.duration >= 0 && playedSeconds(p, now) >= p.state.duration;
  });
}

// Sweeps first, so an effect whose time has run out counts as not listed. The pointer is good only
// until the list next changes, and only under the lock.
Playing* find(AudioState& s, unsigned id) {
  if (id == Audio::kNoEffect || id == Audio::kInvalidEffect) return nullptr;
  dropFinished(s);
  for (Playing& p : s.effects) {
    if (p.state.id == id) return &p;
  }
  return nullptr;
}

bool isListed(const AudioState& s, unsigned id) {
  return std::any_of(s.effects.begin(), s.effects.end(), [id](const Playing& p) { return p.state.id == id; });
}

// Skips ids still in use, which matters after the counter wraps: if a loop still holds 1, the next
// effect gets 2. The loop ends because the list is short compared with the range of ids.
unsigned takeId(AudioState& s) {
  for (;;) {
    const unsigned id = s.nextId++;
    // After 0xFFFFFFFE is handed out the counter goes straight to 1.
    if (s.nextId == Audio::kInvalidEffect) s.nextId = 1;  // wraps past both reserved values
    if (id != Audio::kNoEffect && id != Audio::kInvalidEffect && !isListed(s, id)) return id;
  }
}

// The file's length by full path (read once); negative when unknown or missing.
double lengthOf(AudioState& s, const std::string& fullPath) {
  if (fullPath.empty()) return -1;
  auto found = s.lengths.find(fullPath);
  if (found != s.lengths.end()) return found->second;
  const double length = soundDuration(Files::instance().readAll(fullPath));
  // An unknown length is stored too, so a file that cannot be measured is not read again at every
  // play.
  s.lengths.emplace(fullPath, length);
  return length;
}

// An empty result is passed on as the mark of a missing file; callers decide whether to carry on.
std::string resolve(const std::string& path, const char* what) {
  std::string full = Files::instance().fullPath(path);
  if (full.empty()) logf(LogPriority::Warn, kTag, "no sound file %s for %s", path.c_str(), what);
  return full;
}

// Frees a single slot, which is enough because effects are added one at a time. With loop 1,
// one-shot 2 and one-shot 3 listed, 2 goes; if all of them loop, the oldest goes.
void makeRoom(AudioState& s) {
  if (s.effects.size() < Audio::kMaxEffects) return;
  auto victim =
      std::find_if(s.effects.begin(), s.effects.end(), [](const Playing& p) { return !p.state.loop; });
  if (victim == s.effects.end()) victim = s.effects.begin();
  logf(LogPriority::Debug, kTag, "effect %u (%s) makes room for a new one", victim->state.id,
       victim->state.path.c_str());
  // Copied first, since the erase leaves victim invalid.
  const unsigned id = victim->state.id;
  s.effects.erase(victim);
  if (s.sink) s.sink->effectStopped(id);
}

// Volumes outside [0, 1] are clamped; a value that is not a number leaves full volume.
float clampVolume(float volume) {
  // NaN fails both comparisons here and the one below, so it ends as 1; 1.5 also gives 1 and -0.2
  // gives 0.
  if (volume >= 0 && volume <= 1) return volume;
  logf(LogPriority::Debug, kTag, "volume %g is outside [0, 1]", double(volume));
  return volume < 0 ? 0 : 1;
}

void pauseOne(AudioState& s, Playing& p, double now) {
  if (p.state.paused) return;
  // Must come before the paused flag is set: playedSeconds leaves out the running stretch of a
  // paused effect, and that time would be lost.
  p.playedBefore = playedSeconds(p, now);
  p.state.paused = true;
  if (s.sink) s.sink->effectPaused(p.state.id, true);
}

void resumeOne(AudioState& s, Playing& p, double now) {
  if (!p.state.paused) return;
  p.state.paused = false;
  // Starts a new stretch, so the time spent paused is not counted.
  p.resumedAt = now;
  if (s.sink) s.sink->effectPaused(p.state.id, false);
}

// Takes the effects that match out of the list, telling the sink about each.
template <typename Match>
void removeEffects(AudioState& s, Match match) {
  for (auto it = s.effects.begin(); it != s.effects.end();) {
    if (!match(*it)) {
      ++it;
      continue;
    }
    // The id is saved because the erase destroys the entry; the erase also returns the next
    // position, so the loop does not step forward itself.
    const unsigned id = it->state.id;
    it = s.effects.erase(it);
    if (s.sink) s.sink->effectStopped(id);
  }
}

}  // namespace

unsigned Audio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  // Ended effects go first, so that makeRoom does not displace a live effect while a finished one
  // holds a slot.
  dropFinished(s);
  makeRoom(s);
  Playing p;
  p.state.id = takeId(s);
  p.state.path = path;
  p.state.fullPath = resolve(path, "an effect");
  p.state.loop = loop;
  p.state.pitch = pitch;
  p.state.pan = pan;
  p.state.gain = gain;
  // A missing file gives -1 here, so its effect is listed without an end time.
  p.state.duration = lengthOf(s, p.state.fullPath);
  // Read after the file has been measured, so that loading time does not count as play time.
  p.resumedAt = Clock::monotonic();
  // Logged this late because the line includes the new id.
  note(s, format("playEffect %s loop=%d pitch=%g pan=%g gain=%g -> %u", path.c_str(), int(loop),
                 double(pitch), double(pan), double(gain), p.state.id));
  s.effects.push_back(p);
  if (s.sink) s.sink->effectStarted(p.state);
  return p.state.id;
}

void Audio::stopEffect(unsigned id) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("stopEffect %u", id));
  // The sweep inside find also means an effect that has already played out is not reported to the
  // sink as stopped.
  if (!find(s, id)) return;
  removeEffects(s, [id](const Playing& p) { return p.state.id == id; });
}

void Audio::pauseEffect(unsigned id) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("pauseEffect %u", id));
  if (Playing* p = find(s, id)) pauseOne(s, *p, Clock::monotonic());
}

void Audio::resumeEffect(unsigned id) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("resumeEffect %u", id));
  if (Playing* p = find(s, id)) resumeOne(s, *p, Clock::monotonic());
}

void Audio::pauseAllEffects() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, "pauseAllEffects");
  dropFinished(s);
  // One reading for the whole list, so all effects pause at the same moment.
  const double now = Clock::monotonic();
  for (Playing& p : s.effects) pauseOne(s, p, now);
}

void Audio::resumeAllEffects() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, "resumeAllEffects");
  dropFinished(s);
  const double now = Clock::monotonic();
  for (Playing& p : s.effects) resumeOne(s, p, now);
}

void Audio::stopAllEffects() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, "stopAllEffects");
  removeEffects(s, [](const Playing&) { return true; });
}

void Audio::setEffectsVolume(float volume) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("setEffectsVolume %g", double(volume)));
  // The log keeps the value asked for, while the state and the sink get the clamped one: a call
  // with 2 logs 2 and applies 1.
  s.effectsVolume = clampVolume(volume);
  if (s.sink) s.sink->effectsVolumeChanged(s.effectsVolume);
}

float Audio::effectsVolume() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  return s.effectsVolume;
}

void Audio::preloadEffect(const std::string& path) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("preloadEffect %s", path.c_str()));
  const std::string full = resolve(path, "preloading");
  if (full.empty()) return;
  s.lengths.erase(full);  // read again: the file may have changed
  // Called only to fill the length cache; the result is not needed here.
  lengthOf(s, full);
  s.preloaded.insert(full);
}

void Audio::unloadEffect(const std::string& path) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("unloadEffect %s", path.c_str()));
  const std::string full = Files::instance().fullPath(path);
  // If the file no longer resolves, the given path serves as the key, which still matches when the
  // caller passed a full path.
  const std::string& key = full.empty() ? path : full;
  s.preloaded.erase(key);
  s.lengths.erase(key);
  // The full path catches effects started under another name for the same file; the path as given
  // catches those started while the file was missing.
  removeEffects(s, [&](const Playing& p) { return p.state.fullPath == key || p.state.path == path; });
}

void Audio::playMusic(const std::string& path, bool loop) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("playMusic %s loop=%d", path.c_str(), int(loop)));
  s.music.path = path;
  s.music.fullPath = resolve(path, "music");
  s.music.loop = loop;
  s.music.playing = true;
  s.music.paused = false;
  // A track being replaced gets no musicStopped; this call alone tells the sink to switch.
  if (s.sink) s.sink->musicStarted(s.music);
}

void Audio::stopMusic(bool releaseData) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("stopMusic release=%d", int(releaseData)));
  // Checked before the flags are cleared, so the sink hears a stop only if a track was playing.
  if (s.sink && s.music.playing) s.sink->musicStopped();
  s.music.playing = false;
  s.music.paused = false;
  if (releaseData) s.music = MusicState();
}

void Audio::pauseMusic() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, "pauseMusic");
  // A repeated pause, or one with no track, is logged but does not reach the sink.
  if (!s.music.playing || s.music.paused) return;
  s.music.paused = true;
  if (s.sink) s.sink->musicPaused(true);
}

void Audio::resumeMusic() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, "resumeMusic");
  if (!s.music.playing || !s.music.paused) return;
  s.music.paused = false;
  if (s.sink) s.sink->musicPaused(false);
}

bool Audio::isMusicPlaying() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  return s.music.playing;
}

void Audio::setMusicVolume(float volume) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  note(s, format("setMusicVolume %g", double(volume)));
  s.musicVolume = clampVolume(volume);
  if (s.sink) s.sink->musicVolumeChanged(s.musicVolume);
}

float Audio::musicVolume() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  return s.musicVolume;
}

std::vector<EffectState> Audio::effects() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  dropFinished(s);
  const double now = Clock::monotonic();
  std::vector<EffectState> out;
  for (const Playing& p : s.effects) {
    out.push_back(p.state);
    // Filled in on the copy only; the listed entry does not keep this field up to date.
    out.back().played = playedSeconds(p, now);
  }
  return out;
}

std::optional<EffectState> Audio::effect(unsigned id) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  const Playing* p = find(s, id);
  if (!p) return std::nullopt;
  EffectState out = p->state;
  out.played = playedSeconds(*p, Clock::monotonic());
  return out;
}

MusicState Audio::music() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  // Returned by value, so the caller's copy stays valid after the lock is released.
  return s.music;
}

std::vector<std::string> Audio::preloaded() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  return std::vector<std::string>(s.preloaded.begin(), s.preloaded.end());
}

std::vector<std::string> Audio::calls() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  return std::vector<std::string>(s.calls.begin(), s.calls.end());
}

void Audio::setSink(AudioSink* sink) {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = sink;
  if (!sink) return;
  // Volumes go first so that the music starts at the right level, and the pause follows the start
  // because it applies to a started track.
  sink->effectsVolumeChanged(s.effectsVolume);
  sink->musicVolumeChanged(s.musicVolume);
  if (!s.music.playing) return;
  sink->musicStarted(s.music);
  if (s.music.paused) sink->musicPaused(true);
}

void Audio::reset() {
  AudioState& s = state();
  std::lock_guard lock(s.mutex);
  // The sink is told of the stops while the list and the music state still exist; clearing them
  // first would leave nothing to report.
  removeEffects(s, [](const Playing&) { return true; });
  if (s.sink && s.music.playing) s.sink->musicStopped();
  s.lengths.clear();
  s.preloaded.clear();
  s.music = MusicState();
  s.effectsVolume = 1;
  s.musicVolume = 1;
  // Restarting at 1 cannot clash with a listed id, because the list was emptied above.
  s.nextId = 1;
  s.calls.clear();
}

}  // namespace engine

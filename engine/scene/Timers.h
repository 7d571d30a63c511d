// Selectors: per-node callbacks fired after an interval, advanced once per frame by the director.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Keeps the selectors of every node, in the order they were scheduled.
///
/// tick(dt) counts time only for selectors whose node is active. A selector first fires one
/// interval after scheduling, at most once per tick, with the time since its last firing.
/// Nodes are not retained: a node drops its own selectors when it is destroyed.
class Timers {
 public:
  using Selector = std::function<void(float dt)>;
  enum class Repeat { Forever, Once };

  static Timers& instance();

  /// One frame: called by the director before ActionRunner::tick.
  void tick(float dt);

  /// Schedules (or replaces, restarting its interval) the selector `key` of `target`.
  void schedule(Node* target, const std::string& key, Selector selector, float interval, Repeat repeat);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAll(Node* target);
  /// True from scheduling until unschedule (a Once selector unschedules itself as it fires).
  bool isScheduled(const Node* target, const std::string& key) const;
  /// Selectors of every node.
  size_t size() const;

 private:
  Timers() = default;
  struct Entry {
    Node* target = nullptr;
    std::string key;
    Selector selector;
    float interval = 0;
    Repeat repeat = Repeat::Forever;
    double sinceFired = 0;
    uint64_t bornTick = 0;
    bool alive = true;
  };
  void drop(size_t index);
  void fire(size_t index, float dt);
  void compact();

  std::vector<Entry> mEntries;
  std::vector<Selector> mReleased;  // dropped selectors, destroyed at the next compaction
  uint64_t mTick = 0;
  bool mTicking = false;
};

}  // namespace engine

// The one runner of every node's actions, advanced once per frame by the director.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class Action;
class Node;

/// Keeps every started action in the order it was started, across all nodes.
///
/// tick(dt) advances, in that order, each action whose node is active (running and not
/// paused). An action started during a tick (or before it, on a node that was not yet
/// running) first advances in a later tick; finished actions are removed at once.
/// The runner does not retain nodes: a node removes its own entries when it is destroyed.
class ActionRunner {
 public:
  static ActionRunner& instance();

  /// One frame: called by the director after Timers::tick.
  void tick(float dt);

  /// Starts `action` on `target` (startWithTarget now, first advance in the next tick).
  /// An action that is already running is refused with a log line.
  void add(Action* action, Node* target);
  /// Stops one action of the target; harmless when it already ended or never ran there.
  void remove(Action* action, Node* target);
  /// Stops every action of the target.
  void removeAllFor(Node* target);
  /// Unfinished actions of the target, including those waiting for it to run.
  int countFor(const Node* target) const;
  /// Unfinished actions of every node.
  size_t size() const;

 private:
  ActionRunner() = default;
  struct Entry {
    Ref<Action> action;
    Node* target = nullptr;
    uint64_t bornTick = 0;
  };
  void drop(size_t index);
  void compact();

  std::vector<Entry> mEntries;
  uint64_t mTick = 0;
  bool mTicking = false;
};

}  // namespace engine

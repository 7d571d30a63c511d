// Input routing: touches and keys queued by the host or tests, delivered at the frame's input step.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Listener.h"

namespace engine {

class Node;

/// One finger of an event: its id and its location.
using TouchPoint = std::pair<int, Vec2>;
using TouchPoints = std::vector<TouchPoint>;

/// The one input path. Entry points may be called from any thread; the events wait in a queue
/// until Runtime::step reaches its input step, where they are dispatched in order.
///
/// Dispatch: only listeners whose owner lies in the running scene and is active (running, not
/// paused) hear, and for touches only when the owner and its ancestors are visible. Topmost (last
/// drawn) first; one-by-one listeners before all-at-once ones. At began each one-by-one listener
/// is asked in turn until one claims; a swallowing claimer takes the touch out of what the
/// all-at-once listeners see. Moved, ended and cancelled go to the claimer alone. A key goes to
/// the topmost active key listener alone. Listeners added or removed while an event is delivered
/// take effect from the next event.
class InputRouter {
 public:
  static InputRouter& instance();

  /// Touches in design points (origin bottom left, y up).
  void touchesBegan(const TouchPoints& touches);
  void touchesMoved(const TouchPoints& touches);
  void touchesEnded(const TouchPoints& touches);
  void touchesCancelled(const TouchPoints& touches);
  /// Touches in frame pixels (origin top left, y down), converted through the view at delivery.
  void touchesBeganInFrame(const TouchPoints& pixels);
  void touchesMovedInFrame(const TouchPoints& pixels);
  void touchesEndedInFrame(const TouchPoints& pixels);
  void touchesCancelledInFrame(const TouchPoints& pixels);
  void keyPressed(KeyCode code);
  void keyReleased(KeyCode code);

  /// Delivers every queued event (the runtime's input step); events queued meanwhile wait.
  void dispatchQueued();
  /// Events waiting for the next input step.
  size_t pendingEvents() const;
  /// Fingers down right now (began and not yet ended or cancelled); game thread only.
  size_t activeTouches() const { return mTouches.size(); }
  /// Drops queued events, fingers and claims (test reset).
  void reset();

 private:
  enum class Phase { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased };
  enum class Space { Design, Frame };

  InputRouter() = default;
  struct Event {
    Phase phase;
    Space space = Space::Design;
    TouchPoints touches;
    KeyCode key = KeyCode::Other;
  };
  struct Entry {
    Ref<Listener> listener;
    Ref<Node> owner;
  };
  struct Claim {
    Entry entry;
    bool swallowed = false;
  };

  void queue(Event event);
  void dispatch(const Event& event);
  void dispatchKey(Phase phase, KeyCode code);
  void dispatchBegan(const std::vector<Touch*>& touches, const std::vector<Entry>& listeners);
  void dispatchFollowUp(Phase phase, const std::vector<Touch*>& touches, const std::vector<Entry>& listeners);
  void deliverToGroups(Phase phase, const std::vector<Touch*>& touches, const std::vector<Entry>& listeners);
  std::vector<Touch*> touchesFor(const Event& event);
  std::vector<Entry> snapshot() const;

  mutable std::mutex mQueueLock;
  std::vector<Event> mQueue;
  std::map<int, Ref<Touch>> mTouches;
  std::map<int, Claim> mClaims;
};

}  // namespace engine

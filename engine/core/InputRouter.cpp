// Input routing: the queue, the listener snapshot and the touch and key delivery rules.
#include "engine/core/InputRouter.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Depth first in drawing order, each node before its children: the reverse is topmost first.
void collect(Node* node, std::vector<Node*>& order) {
  // The node is added before its children, so when snapshot() walks the list backwards a child is
  // asked before its parent, and a later sibling's subtree before an earlier one's.
  order.push_back(node);
  for (Node* child : node->getChildren()) collect(child, order);
}

using Kind = Listener::Kind;

}  // namespace

InputRouter& InputRouter::instance() {
  static InputRouter router;
  return router;
}

void InputRouter::touchesBegan(const TouchPoints& touches) {
  queue({Phase::Began, Space::Design, touches});
}
void InputRouter::touchesMoved(const TouchPoints& touches) {
  queue({Phase::Moved, Space::Design, touches});
}
void InputRouter::touchesEnded(const TouchPoints& touches) {
  queue({Phase::Ended, Space::Design, touches});
}
void InputRouter::touchesCancelled(const TouchPoints& touches) {
  queue({Phase::Cancelled, Space::Design, touches});
}
// Pixels are queued unconverted; touchesFor() converts them at dispatch, with the view present at
// that moment.
void InputRouter::touchesBeganInFrame(const TouchPoints& pixels) {
  queue({Phase::Began, Space::Frame, pixels});
}
void InputRouter::touchesMovedInFrame(const TouchPoints& pixels) {
  queue({Phase::Moved, Space::Frame, pixels});
}
void InputRouter::touchesEndedInFrame(const TouchPoints& pixels) {
  queue({Phase::Ended, Space::Frame, pixels});
}
void InputRouter::touchesCancelledInFrame(const TouchPoints& pixels) {
  queue({Phase::Cancelled, Space::Frame, pixels});
}
void InputRouter::keyPressed(KeyCode code) {
  // Space and the empty touch list are only fillers for a key event, since dispatch() passes on
  // nothing but the phase and the code.
  queue({Phase::KeyPressed, Space::Design, {}, code});
}
void InputRouter::keyReleased(KeyCode code) {
  queue({Phase::KeyReleased, Space::Design, {}, code});
}

void InputRouter::queue(Event event) {
  std::lock_guard<std::mutex> guard(mQueueLock);
  mQueue.push_back(std::move(event));
}

size_t InputRouter::pendingEvents() const {
  std::lock_guard<std::mutex> guard(mQueueLock);
  return mQueue.size();
}

void InputRouter::reset() {
  {
    std::lock_guard<std::mutex> guard(mQueueLock);
    mQueue.clear();
  }
  // The lock guards the queue alone. Claims and touches are used without it during dispatch, so
  // this must run on the game thread.
  mClaims.clear();
  mTouches.clear();
}

void InputRouter::dispatchQueued() {
  std::vector<Event> batch;
  {
    std::lock_guard<std::mutex> guard(mQueueLock);
    // Handlers run with the lock released, so they may queue events without deadlock; those land
    // in the emptied mQueue and wait for the next call.
    batch.swap(mQueue);
  }
  for (const Event& event : batch) dispatch(event);
}

std::vector<InputRouter::Entry> InputRouter::snapshot() const {
  std::vector<Entry> entries;
  Scene* scene = Runtime::instance().runningScene();
  // Without a running scene the list is empty and nobody hears the event, but dispatch() still
  // keeps its record of fingers up to date.
  if (!scene) return entries;
  std::vector<Node*> order;
  collect(scene, order);
  for (auto node = order.rbegin(); node != order.rend(); ++node) {
    // Listeners of one node keep the order they were added in.
    for (const Ref<Listener>& listener : (*node)->getListeners()) entries.push_back(Entry{listener, *node});
  }
  return entries;
}

// Whether the listener hears now: enabled, its owner running and not paused, and for a touch that
// is offered (not one already claimed) the owner and all its ancestors visible.
static bool hears(const Listener* listener, const Node* owner, bool needsVisible) {
  // Asked right before each delivery and not when the snapshot is taken, so a listener disabled by
  // an earlier handler of the same event is skipped.
  if (!listener->isEnabled() || !owner || !owner->isActive()) return false;
  return !needsVisible || owner->isVisibleInTree();
}

void InputRouter::dispatch(const Event& event) {
  switch (event.phase) {
    case Phase::KeyPressed:
    case Phase::KeyReleased:
      dispatchKey(event.phase, event.key);
      return;
    case Phase::Began:
    case Phase::Moved:
    case Phase::Ended:
    case Phase::Cancelled:
      break;
  }
  // These references keep the touches alive until the event is done, even if a handler calls
  // reset() and empties mTouches.
  std::vector<Ref<Touch>> held;
  for (Touch* touch : touchesFor(event)) held.push_back(touch);
  std::vector<Touch*> touches(held.begin(), held.end());
  if (touches.empty()) return;
  // Taken once per event, before any handler runs, so the single and the group listeners work from
  // the same order.
  std::vector<Entry> listeners = snapshot();
  if (event.phase == Phase::Began) {
    dispatchBegan(touches, listeners);
    return;
  }
  dispatchFollowUp(event.phase, touches, listeners);
  // A move keeps finger and claim for the events to come. After an end or a cancel both are
  // erased, but only once the handlers have run, so activeTouches() still counts the finger inside
  // them.
  if (event.phase == Phase::Moved) return;
  for (Touch* touch : touches) {
    mClaims.erase(touch->getId());
    mTouches.erase(touch->getId());
  }
}

std::vector<Touch*> InputRouter::touchesFor(const Event& event) {
  std::vector<Touch*> touches;
  View* view = Runtime::instance().view();
  if (event.space == Space::Frame && !view) {
    log(LogPriority::Warn, "InputRouter", "frame touches without a view: points taken as they are");
  }
  for (const TouchPoint& point : event.touches) {
    Vec2 location = point.second;
    if (event.space == Space::Frame && view) location = view->frameToDesign(location);
    int id = point.first;
    if (event.phase == Phase::Began) {
      if (mTouches.count(id)) {
        logf(LogPriority::Warn, "InputRouter", "touch %d began again: the old one is dropped", id);
        // If the old claim stayed and nobody claimed the new touch, its moves would go to the
        // former claimer.
        mClaims.erase(id);
      }
      Touch* touch = Touch::create(id, location);
      mTouches[id] = touch;
      touches.push_back(touch);
      continue;
    }
    // Only fingers with a recorded began go on. A move that arrives after the end of its touch,
    // for instance, is dropped here.
    auto found = mTouches.find(id);
    if (found == mTouches.end()) {
      logf(LogPriority::Debug, "InputRouter", "touch %d is not down: ignored", id);
      continue;
    }
    // The same Touch object is moved through the whole gesture, so a handler can recognise it by
    // pointer.
    found->second->moveTo(location);
    touches.push_back(found->second);
  }
  return touches;
}

// Settles each touch on its own before the group listeners are called once with what is left. If
// touch 1 is claimed by a swallowing listener and touch 2 by nobody, the groups get a list with
// touch 2 alone.
void InputRouter::dispatchBegan(const std::vector<Touch*>& touches, const std::vector<Entry>& listeners) {
  std::vector<Touch*> unswallowed;
  for (Touch* touch : touches) {
    bool swallowed = false;
    for (const Entry& entry : listeners) {
      if (entry.listener->kind() != Kind::SingleTouch || !hears(entry.listener, entry.owner, true)) continue;
      auto* single = static_cast<SingleTouchListener*>(entry.listener.get());
      // Copied: a handler may replace itself while it runs.
      std::function<bool(Touch*)> began = single->onTouchBegan;
      // A missing handler or an answer of false leaves the touch on offer to the next listener
      // below.
      if (!began || !began(touch)) continue;
      // Read after the handler, so a change it makes to the flag counts. The result is stored in
      // the claim, and later changes to the listener's flag do not affect this gesture.
      swallowed = single->isSwallowTouches();
      mClaims[touch->getId()] = Claim{entry, swallowed};
      break;
    }
    if (!swallowed) unswallowed.push_back(touch);
  }
  deliverToGroups(Phase::Began, unswallowed, listeners);
}

void InputRouter::dispatchFollowUp(Phase phase, const std::vector<Touch*>& touches,
                                   const std::vector<Entry>& listeners) {
  std::vector<Touch*> unswallowed;
  for (Touch* touch : touches) {
    auto found = mClaims.find(touch->getId());
    if (found == mClaims.end()) {
      // No listener claimed this touch at began, and none can any more; it goes to the group
      // listeners only.
      unswallowed.push_back(touch);
      continue;
    }
    Claim claim = found->second;  // holds the claimer while it runs, whatever it does to the claims
    // Must come before the check of the claimer: an unswallowed touch reaches the groups even when
    // its claimer is paused or disabled. A swallowed one is withheld from them in that case too.
    if (!claim.swallowed) unswallowed.push_back(touch);
    // NOTE: the claimer finishes its gesture while it is active, even if it was hidden meanwhile.
    if (!hears(claim.entry.listener, claim.entry.owner, false)) continue;
    auto* single = static_cast<SingleTouchListener*>(claim.entry.listener.get());
    // Copied for the same reason as in dispatchBegan(): the handler may replace itself while it
    // runs.
    std::function<void(Touch*)> handler;
    switch (phase) {
      case Phase::Moved:
        handler = single->onTouchMoved;
        break;
      case Phase::Ended:
        handler = single->onTouchEnded;
        break;
      case Phase::Cancelled:
        handler = single->onTouchCancelled;
        break;
      case Phase::Began:
      case Phase::KeyPressed:
      case Phase::KeyReleased:
        break;
    }
    if (handler) handler(touch);
  }
  deliverToGroups(phase, unswallowed, listeners);
}

void InputRouter::deliverToGroups(Phase phase, const std::vector<Touch*>& touches,
                                  const std::vector<Entry>& listeners) {
  // With every touch swallowed, group handlers are not called at all, so they can count on a list
  // that is not empty.
  if (touches.empty()) return;
  for (const Entry& entry : listeners) {
    // Visibility is asked in every phase here, unlike for a claimer, so a group listener hidden
    // during a gesture stops hearing it.
    if (entry.listener->kind() != Kind::GroupTouch || !hears(entry.listener, entry.owner, true)) continue;
    auto* group = static_cast<GroupTouchListener*>(entry.listener.get());
    GroupTouchListener::Handler handler;
    switch (phase) {
      case Phase::Began:
        handler = group->onTouchesBegan;
        break;
      case Phase::Moved:
        handler = group->onTouchesMoved;
        break;
      case Phase::Ended:
        handler = group->onTouchesEnded;
        break;
      case Phase::Cancelled:
        handler = group->onTouchesCancelled;
        break;
      case Phase::KeyPressed:
      case Phase::KeyReleased:
        break;
    }
    // Each group listener gets the full list; there is no claiming or swallowing among them.
    if (handler) handler(touches);
  }
}

void InputRouter::dispatchKey(Phase phase, KeyCode code) {
  for (const Entry& entry : snapshot()) {
    // Keys need an active owner but not a visible one.
    if (entry.listener->kind() != Kind::Key || !hears(entry.listener, entry.owner, false)) continue;
    auto* keys = static_cast<KeyListener*>(entry.listener.get());
    std::function<void(KeyCode)> handler =
        phase == Phase::KeyPressed ? keys->onKeyPressed : keys->onKeyReleased;
    // A listener without a handler for this phase does not use up the key. No claim is kept
    // between the two phases, so if the topmost listener has only onKeyPressed, the release goes
    // to the next one below that has onKeyReleased.
    if (!handler) continue;
    handler(code);  // the topmost one alone: one press, one delivery
    return;
  }
}

}  // namespace engine

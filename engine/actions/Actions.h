// Factories of every action kind: delays, calls, sequences, moves, turns, zooms, fades, easings.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine::act {

// Every factory answers an autoreleased action; Node::runAction retains it while it runs.
// Bad arguments (null steps, negative counts) are logged and replaced by harmless defaults.

/// Does nothing for `seconds`; 0 means "the next frame".
IntervalAction* wait(float seconds);
/// Runs `fn` once, when the action is advanced (never inside runAction).
IntervalAction* call(std::function<void()> fn);
/// Runs the steps one after the other; time left over by one step goes to the next, so
/// instant steps run back to back in the same frame. Null steps are skipped.
IntervalAction* chain(const std::vector<IntervalAction*>& steps);

/// Linear move to `p`, ending exactly on it.
IntervalAction* glideTo(float seconds, Vec2 p);
/// Linear move by `delta` from where the node is when the action starts.
IntervalAction* glideBy(float seconds, Vec2 delta);
/// Parabolic jumps to `p`, each `height` high; ends exactly on `p`.
IntervalAction* hopTo(float seconds, Vec2 p, float height, int jumps);

/// Rotation by `degrees` (clockwise positive).
IntervalAction* turnBy(float seconds, float degrees);
/// Rotation to `degrees` the short way round; ends exactly on `degrees`.
IntervalAction* turnTo(float seconds, float degrees);

/// Uniform scale to `k`.
IntervalAction* zoomTo(float seconds, float k);
IntervalAction* zoomTo(float seconds, float kx, float ky);

/// Opacity to 0.
IntervalAction* fadeAway(float seconds);
/// Opacity to 255.
IntervalAction* fadeIn(float seconds);
IntervalAction* fadeTo(float seconds, uint8_t opacity);
IntervalAction* tintTo(float seconds, Color3B color);

/// Instant: hide the node.
IntervalAction* conceal();
/// Instant: show the node.
IntervalAction* reveal();
/// Instant: set the node's position.
IntervalAction* placeAt(Vec2 p);
/// Instant: remove the node from its parent with clean-up (which ends this action too).
IntervalAction* removeSelf();

/// Runs `action` `times` times in a row.
IntervalAction* repeat(IntervalAction* action, int times);
/// Runs `action` again and again; never done. An instant action runs once per frame.
Action* forever(IntervalAction* action);

/// Easings: the same action with its progress reshaped.
IntervalAction* bounceOut(IntervalAction* action);
IntervalAction* elasticOut(IntervalAction* action, float period = 0.3f);
/// Progress t^rate.
IntervalAction* easeIn(IntervalAction* action, float rate);
/// Progress t^(1/rate).
IntervalAction* easeOut(IntervalAction* action, float rate);

/// The easing curves themselves, mapping progress in [0, 1] with f(0) = 0 and f(1) = 1.
namespace curve {
float bounceOut(float t);
float elasticOut(float t, float period);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
}  // namespace curve

}  // namespace engine::act

// Timed changes of one node property: moves, jumps, turns, zooms, fades and tints.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/actions/Kinds.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine::act {
namespace {

// Changes one node property over time: startWithTarget() records the node's current value, and
// update() writes a value computed from that start, the end and the progress. Nothing accumulates
// between frames, so skipped or uneven frames do not shift the result. Progress of exactly 1
// writes the stored end, while other values are interpolated, or extrapolated when an easing
// overshoots 1. Without a node, update() does nothing. The factories replace bad durations before
// an action is built.
float lerp(float from, float to, float t) {
  return from + (to - from) * t;
}

// Clamped before the cast because an overshooting easing can leave the byte range: from 0 to 255
// at t = 1.354 the sum is about 345, which would wrap round to 89 instead of staying at 255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  return uint8_t(std::clamp(std::lround(lerp(float(from), float(to), t)), 0L, 255L));
}

// Moves along a straight line from where the node stands at the start; `relative` adds the
// end to the start point. NOTE: progress exactly 1 lands exactly on the end.
class Glide : public IntervalAction {
 public:
  Glide(float seconds, Vec2 end, bool relative) : IntervalAction(seconds), mGoal(end), mRelative(relative) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStart = target ? target->getPosition() : Vec2();
    // mGoal stays untouched so that each restart works out a new end: a relative glide of (10, 0)
    // repeated 3 times from x = 0 ends at x = 30.
    mEnd = mRelative ? mStart + mGoal : mGoal;
  }
  void update(float t) override {
    Node* target = getTarget();
    if (!target) return;
    // Interpolation at 1 could miss the end by a rounding error, so the end is written directly.
    if (t == 1.0f) {
      target->setPosition(mEnd);
      return;
    }
    target->setPosition(Vec2(lerp(mStart.x, mEnd.x, t), lerp(mStart.y, mEnd.y, t)));
  }

 private:
  Vec2 mGoal, mStart, mEnd;
  bool mRelative;
};

// Adds an arc to a straight glide. The node lands on the straight line between jumps and on mEnd
// after the last one.
class Hop : public IntervalAction {
 public:
  Hop(float seconds, Vec2 end, float height, int jumps)
      : IntervalAction(seconds), mEnd(end), mHeight(height), mJumps(jumps) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStart = target ? target->getPosition() : Vec2();
  }
  void update(float t) override {
    Node* target = getTarget();
    if (!target) return;
    if (t == 1.0f) {
      target->setPosition(mEnd);
      return;
    }
    // Position within the current jump, from 0 to 1: with 2 jumps, t = 0.25 is halfway through the
    // first.
    float frac = std::fmod(t * float(mJumps), 1.0f);
    // The factor 4 makes the parabola peak at exactly mHeight in mid-jump: for height 50 the rise
    // is 37.5 at a quarter of the jump and 50 at half.
    float rise = mHeight * 4 * frac * (1 - frac);
    target->setPosition(Vec2(lerp(mStart.x, mEnd.x, t), lerp(mStart.y, mEnd.y, t) + rise));
  }

 private:
  Vec2 mEnd, mStart;
  float mHeight;
  int mJumps;
};

// Rotation by an amount, or to an angle the short way round (ending exactly on it).
class Turn : public IntervalAction {
 public:
  enum class Mode { By, To };
  Turn(float seconds, float degrees, Mode mode) : IntervalAction(seconds), mDegrees(degrees), mMode(mode) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStart = target ? target->getRotation() : 0;
    switch (mMode) {
      case Mode::By:
        mDelta = mDegrees;
        // Measured from the angle at the start, so repeated turns add up.
        mEnd = mStart + mDegrees;
        break;
      case Mode::To: {
        // fmod keeps the sign and drops full turns, leaving a difference between -360 and 360; the
        // two tests below then bring it within half a turn. From 350 to 10 degrees the difference
        // -340 becomes +20.
        float delta = std::fmod(mDegrees - mStart, 360.0f);
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        mDelta = delta;
        // The path may end on an equivalent angle, 370 in the case of 350 to 10. Storing the
        // requested angle makes the last update write 10, so rotations do not grow from turn to
        // turn.
        mEnd = mDegrees;
        break;
      }
    }
  }
  void update(float t) override {
    Node* target = getTarget();
    if (!target) return;
    target->setRotation(t == 1.0f ? mEnd : mStart + mDelta * t);
  }

 private:
  float mDegrees, mStart = 0, mDelta = 0, mEnd = 0;
  Mode mMode;
};

// The two axes are recorded and interpolated separately, so a node stretched unevenly at the start
// still reaches both goals at the same moment.
class Zoom : public IntervalAction {
 public:
  Zoom(float seconds, float kx, float ky) : IntervalAction(seconds), mEndX(kx), mEndY(ky) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStartX = target ? target->getScaleX() : 1;
    mStartY = target ? target->getScaleY() : 1;
  }
  void update(float t) override {
    Node* target = getTarget();
    if (!target) return;
    bool end = t == 1.0f;
    target->setScaleX(end ? mEndX : lerp(mStartX, mEndX, t));
    target->setScaleY(end ? mEndY : lerp(mStartY, mEndY, t));
  }

 private:
  float mEndX, mEndY, mStartX = 1, mStartY = 1;
};

class Fade : public IntervalAction {
 public:
  Fade(float seconds, uint8_t opacity) : IntervalAction(seconds), mEnd(opacity) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStart = target ? target->getOpacity() : 255;
  }
  void update(float t) override {
    // Blending starts from the opacity found at the start, so a fade begun halfway through another
    // continues without a jump.
    if (Node* target = getTarget()) target->setOpacity(t == 1.0f ? mEnd : lerpByte(mStart, mEnd, t));
  }

 private:
  uint8_t mEnd, mStart = 255;
};

class Tint : public IntervalAction {
 public:
  Tint(float seconds, Color3B color) : IntervalAction(seconds), mEnd(color) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mStart = target ? target->getColor() : Color3B();
  }
  void update(float t) override {
    Node* target = getTarget();
    if (!target) return;
    if (t == 1.0f) {
      target->setColor(mEnd);
      return;
    }
    // Each channel is rounded and clamped on its own, which keeps an overshooting easing from
    // wrapping a colour.
    target->setColor(
        Color3B(lerpByte(mStart.r, mEnd.r, t), lerpByte(mStart.g, mEnd.g, t), lerpByte(mStart.b, mEnd.b, t)));
  }

 private:
  Color3B mEnd, mStart;
};

float checkedSeconds(const char* kind, float seconds) {
  // NaN fails this test as well and ends up as 0.
  if (seconds >= 0) return seconds;
  logf(LogPriority::Warn, "actions", "%s(%g): negative duration taken as 0", kind, double(seconds));
  return 0;
}

}  // namespace

IntervalAction* glideTo(float seconds, Vec2 p) {
  return make<Glide>(checkedSeconds("glideTo", seconds), p, false);
}

IntervalAction* glideBy(float seconds, Vec2 delta) {
  return make<Glide>(checkedSeconds("glideBy", seconds), delta, true);
}

IntervalAction* hopTo(float seconds, Vec2 p, float height, int jumps) {
  // Zero jumps would flatten the arc, and a negative count would push it below the straight line.
  if (jumps < 1) {
    logf(LogPriority::Warn, "actions", "hopTo with %d jumps taken as 1", jumps);
    jumps = 1;
  }
  return make<Hop>(checkedSeconds("hopTo", seconds), p, height, jumps);
}

IntervalAction* turnBy(float seconds, float degrees) {
  // By keeps the full amount, so 720 degrees makes two whole turns; turnTo never travels more than
  // half a turn.
  return make<Turn>(checkedSeconds("turnBy", seconds), degrees, Turn::Mode::By);
}

IntervalAction* turnTo(float seconds, float degrees) {
  return make<Turn>(checkedSeconds("turnTo", seconds), degrees, Turn::Mode::To);
}

IntervalAction* zoomTo(float seconds, float k) {
  return make<Zoom>(checkedSeconds("zoomTo", seconds), k, k);
}

IntervalAction* zoomTo(float seconds, float kx, float ky) {
  return make<Zoom>(checkedSeconds("zoomTo", seconds), kx, ky);
}

IntervalAction* fadeAway(float seconds) {
  return make<Fade>(checkedSeconds("fadeAway", seconds), uint8_t(0));
}

IntervalAction* fadeIn(float seconds) {
  return make<Fade>(checkedSeconds("fadeIn", seconds), uint8_t(255));
}

IntervalAction* fadeTo(float seconds, uint8_t opacity) {
  return make<Fade>(checkedSeconds("fadeTo", seconds), opacity);
}

IntervalAction* tintTo(float seconds, Color3B color) {
  return make<Tint>(checkedSeconds("tintTo", seconds), color);
}

}  // namespace engine::act

// Easings: an action's progress reshaped by a curve.
#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/actions/Kinds.h"
#include "engine/log/Log.h"

namespace engine::act {

namespace curve {

// Reshapes the progress of a wrapped action: Ease runs on its own clock for the body's duration,
// bends t through one of the curves and passes the result to the body's update(). The body's
// advance() is not used, so Ease has to start and stop it together with itself. Every curve
// returns exactly 0 and 1 at and beyond the ends, which lets a body that tests for progress 1 land
// exactly on its goal.
float bounceOut(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float k = 7.5625f;
  if (t < 1 / 2.75f) return k * t * t;
  // Each later piece is the same parabola, shifted so that it dips to its own low point and is
  // back at 1 where the next piece begins. At t = 0.5 this one gives 0.015625 + 0.75 = 0.765625.
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float shift = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}

float easeIn(float t, float rate) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(t, rate);
}

// Mirrors easeIn by using the inverse power: at t = 0.5 and rate 2 this gives about 0.707, easeIn
// 0.25. A rate of 0 would divide by zero, which ease() rules out.
float easeOut(float t, float rate) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(t, 1 / rate);
}

}  // namespace curve

namespace {

enum class Curve { BounceOut, ElasticOut, In, Out };

class Ease : public IntervalAction {
 public:
  Ease(IntervalAction* body, Curve curve, float parameter)
      : IntervalAction(body->getDuration()), mBody(body), mCurve(curve), mParameter(parameter) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mBody->startWithTarget(target);
  }
  void stop() override {
    mBody->stop();
    IntervalAction::stop();
  }
  // The shaped value may lie above 1; a simple motion then goes past its goal for a while, and a
  // composite finishes.
  void update(float t) override { mBody->update(shape(t)); }

 private:
  float shape(float t) const {
    switch (mCurve) {
      case Curve::BounceOut:
        return curve::bounceOut(t);
      case Curve::ElasticOut:
        return curve::elasticOut(t, mParameter);
      case Curve::In:
        return curve::easeIn(t, mParameter);
      case Curve::Out:
        return curve::easeOut(t, mParameter);
    }
    return t;
  }

  Ref<IntervalAction> mBody;
  Curve mCurve;
  float mParameter;
};

IntervalAction* ease(const char* kind, IntervalAction* body, Curve curve, float parameter) {
  if (!body) {
    logf(LogPriority::Error, "actions", "%s of a null action; nothing will run", kind);
    return wait(0);
  }
  // Written as a negated test so that NaN is replaced too, along with zero and negative values.
  if (!(parameter > 0)) {
    logf(LogPriority::Warn, "actions", "%s with parameter %g taken as 1", kind, double(parameter));
    parameter = 1;
  }
  return make<Ease>(body, curve, parameter);
}

}  // namespace

IntervalAction* bounceOut(IntervalAction* action) {
  // The bounce curve ignores the parameter; 1 merely passes the check in ease().
  return ease("bounceOut", action, Curve::BounceOut, 1);
}

IntervalAction* elasticOut(IntervalAction* action, float period) {
  return ease("elasticOut", action, Curve::ElasticOut, period);
}

IntervalAction* easeIn(IntervalAction* action, float rate) {
  return ease("easeIn", action, Curve::In, rate);
}

IntervalAction* easeOut(IntervalAction* action, float rate) {
  return ease("easeOut", action, Curve::Out, rate);
}

}  // namespace engine::act

// The five clear choreographies. Every stage is a set of engine actions on the cards and their
// parent; a stage computes its points from where the cards stand when it starts.
#include "ClearAnime.h"

#include <cmath>
#include <numbers>

#include "TCard.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kTag = "ClearAnime";
constexpr float kRollShiftSeconds = 0.1f;
constexpr int kRollShifts = 15;
// The 15 shifts start 0.1 s apart and the last ends at 1.5 s, so this leaves 0.1 s spare before
// the finish. Change it together with the two constants above.
constexpr float kRollStageSeconds = 1.6f;
constexpr int kRotateSteps = 16;
constexpr float kRotateStepSeconds = 0.1f;
constexpr float kLineSeconds = 0.3f;
constexpr float kStartDelay = 0.5f;

// 0 degrees lies to the right of the centre and 90 degrees lies towards larger y.
engine::Vec2 circlePoint(engine::Vec2 centre, float radius, float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

}  // namespace

// mLife is deliberately not copied: it marks the lifetime of one object, and sharing it would let
// guarded callbacks of a destroyed original still run.
ClearAnime::ClearAnime(const ClearAnime& other) : cards(other.cards), callback(other.callback) {}

// The target keeps its own mLife, so callbacks it has already scheduled stay valid and will see
// the new cards and callback.
ClearAnime& ClearAnime::operator=(const ClearAnime& other) {
  cards = other.cards;
  callback = other.callback;
  return *this;
}

// Wraps fn so that it runs only while this object lives. The wrapper holds a weak pointer to
// mLife, which expires with the object, so a delayed action on a scene node does not reach a dead
// this. An empty fn is ignored.
std::function<void()> ClearAnime::guard(std::function<void()> fn) const {
  std::weak_ptr<ClearAnime*> life = mLife;
  return [life, fn = std::move(fn)] {
    if (!life.expired() && fn) fn();
  };
}

// The first card's parent stands for all the cards, so the choreographies expect them to share one
// parent.
engine::Node* ClearAnime::parent() const {
  return cards.empty() ? nullptr : cards.front()->getParent();
}

engine::Size ClearAnime::parentSize() const {
  engine::Node* p = parent();
  return p == nullptr ? engine::Size() : p->getBoundingBox().size;
}

engine::Size ClearAnime::firstCardSize() const {
  return cards.empty() ? engine::Size() : cards.front()->getBoundingBox().size;
}

// Half the shorter side less half a card width: a parent of 800 by 600 with cards 100 wide gives
// 300 - 50 = 250.
float ClearAnime::ringRadius() const {
  const engine::Size size = parentSize();
  return std::min(size.width, size.height) / 2 - TCard::width / 2;
}

void ClearAnime::moveCard(size_t i, engine::Vec2 to, float seconds, float delay) {
  cards[i]->runAction(engine::act::chain({engine::act::wait(delay), engine::act::glideTo(seconds, to)}));
}

// Card i starts i staggers after the first, and next is scheduled on the parent rather than on a
// card. The last card starts at (n - 1) staggers, so waiting n staggers plus one move time leaves
// one stagger spare after it lands.
void ClearAnime::staggeredMove(const std::vector<engine::Vec2>& points, std::function<void()> next) {
  float start = 0;
  for (size_t i = 0; i < cards.size() && i < points.size(); ++i) {
    moveCard(i, points[i], kMoveSeconds, start);
    start += kStaggerSeconds;
  }
  engine::Node* p = parent();
  if (p == nullptr) return;
  const float afterLast = kStaggerSeconds * static_cast<float>(cards.size()) + kMoveSeconds;
  p->runAction(engine::act::chain({engine::act::wait(afterLast), engine::act::call(guard(std::move(next)))}));
}

void ClearAnime::finish() {
  if (callback) callback();
}

// Stores the cards and callback, then starts a random choreography after a short delay. The check
// for an empty list matters to the later stages, which divide by the number of cards and use the
// first one.
void ClearAnime::goRandomAnime(const std::vector<TCard*>& list, std::function<void()> fn) {
  cards = list;
  callback = std::move(fn);
  engine::Node* runner = engine::Runtime::instance().runningScene();
  if (runner == nullptr) runner = parent();
  if (runner == nullptr || cards.empty()) {
    engine::logf(engine::LogPriority::Warn, kTag, "nothing to animate");
    return;
  }
  runner->runAction(engine::act::chain({engine::act::wait(kStartDelay), engine::act::call(guard([this] {
                                          playByDraw(static_cast<unsigned int>(engine::randomInt()));
                                        }))}));
}

// The argument is unsigned so that the remainder is always 0 to 4; a negative random number would
// otherwise give a negative remainder and land in the default case.
void ClearAnime::playByDraw(unsigned int r) {
  switch (r % 5) {
    case 0:
      anime1();
      return;
    case 1:
      anime2();
      return;
    case 2:
      anime3();
      return;
    case 3:
      anime4();
      return;
    default:
      anime5();
      return;
  }
}

// Gathers the cards at the centre, then spreads them from there across the width.
void ClearAnime::anime1() {
  const engine::Size size = parentSize();
  const std::vector<engine::Vec2> centre(cards.size(), engine::Vec2(size.width / 2, size.height / 2));
  staggeredMove(centre, [this, size] {
    const float n = static_cast<float>(cards.size());
    float xstep = size.width / n;
    float ystep = size.height / n;
    float xoff = size.width / 2;
    float ys = 0;
    std::vector<engine::Vec2> points;
    for (TCard* card : cards) {
      // All cards stand at the centre now, so xoff alone spreads them. With width 800 and 4 cards
      // it runs 400, 200, 0, -200, giving x = 800, 600, 400, 200.
      const engine::Vec2 p = card->getPosition();
      points.emplace_back(p.x + xoff, size.height - (p.y + ys - TCard::height));
      ys += ystep;
      xoff -= xstep;
      // Turns the vertical offset back once it passes half the height. With height 600 and 4 cards
      // ys runs 0, 150, 300; the next value, 450, is replaced by 299 and the step becomes -150.
      if (ys > size.height / 2) {
        ystep = -ystep;
        ys = size.height / 2 - 1;
      }
    }
    staggeredMove(points, [this] { finish(); });
  });
}

// Gathers the cards at the centre, deals them onto a ring, then rolls them round it. Each stage is
// started by the previous one's end callback, so its positions are settled first.
void ClearAnime::anime2() {
  const engine::Size size = parentSize();
  const engine::Vec2 centre(size.width / 2, size.height / 2);
  staggeredMove(std::vector<engine::Vec2>(cards.size(), centre), [this, centre] {
    std::vector<engine::Vec2> ring;
    const float step = 360.0f / static_cast<float>(cards.size());
    float angle = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
      ring.push_back(circlePoint(centre, ringRadius(), angle));
      angle += step;
    }
    staggeredMove(ring, [this] {
      engine::Node* p = parent();
      float at = 0;
      // All shifts are queued at once with growing waits. Each glide lasts as long as the gap
      // between shifts, so a card reaches its neighbour's place as the next shift begins.
      for (int shift = 0; shift < kRollShifts; ++shift) {
        p->runAction(
            engine::act::chain({engine::act::wait(at), engine::act::call(guard([this] { rollShift(); }))}));
        at += kRollShiftSeconds;
      }
      p->runAction(engine::act::chain(
          {engine::act::wait(kRollStageSeconds), engine::act::call(guard([this] { finish(); }))}));
    });
  });
}

void ClearAnime::rollShift() {
  std::vector<engine::Vec2> now;
  // Every position is read before any card is sent off, because each target is another card's
  // place. Cards at A, B, C go to B, C, A, the last one wrapping round to the first.
  for (TCard* card : cards) now.push_back(card->getPosition());
  for (size_t i = 0; i < cards.size(); ++i) {
    const engine::Vec2 to = (i + 1 < cards.size()) ? now[i + 1] : now.front();
    cards[i]->runAction(engine::act::glideTo(kRollShiftSeconds, to));
  }
}

// Lays the cards along a rising diagonal, then along a falling one. The steps divide the free
// space by n, so the last card stops one step short of the far edge: width 800, card width 100 and
// 7 cards give dx = 100 and x from 50 to 650.
void ClearAnime::anime3() {
  const engine::Size size = parentSize();
  const engine::Size card = firstCardSize();
  const float n = static_cast<float>(cards.size());
  const float dx = (size.width - card.width) / n;
  const float dy = (size.height - card.height) / n;
  std::vector<engine::Vec2> rising;
  for (size_t i = 0; i < cards.size(); ++i) {
    const float k = static_cast<float>(i);
    rising.emplace_back(card.width / 2 + k * dx, k * dy);
  }
  staggeredMove(rising, [this, size, dx, dy] {
    const engine::Size measured = firstCardSize();
    std::vector<engine::Vec2> falling;
    for (size_t i = 0; i < cards.size(); ++i) {
      const float k = static_cast<float>(i);
      falling.emplace_back(measured.width / 2 + k * dx, (size.height - measured.height) - k * dy);
    }
    staggeredMove(falling, [this] { finish(); });
  });
}

void ClearAnime::anime4() {
  const engine::Size size = parentSize();
  const engine::Size card = firstCardSize();
  const float n = static_cast<float>(cards.size());
  const float dx = (size.width - card.width) / n;
  const float dy = (size.height - card.height) / n;
  std::vector<engine::Vec2> diagonal;
  for (size_t i = 0; i < cards.size(); ++i) {
    const float k = static_cast<float>(i);
    diagonal.emplace_back(card.width / 2 + k * dx, card.height / 2 + k * dy);
  }
  // The full circle begins only after the diagonal is complete, since rotateStep works from
  // wherever the cards stand.
  staggeredMove(diagonal, [this] { rotate([this] { finish(); }, 360.0f); });
}

void ClearAnime::anime5() {
  anime7();
}

// Splits the turn into 16 equal steps, 22.5 degrees each for a full circle, queued 0.1 s apart.
// The last step ends at 1.6 s and fn runs at 1.7 s.
void ClearAnime::rotate(std::function<void()> fn, float degrees) {
  engine::Node* p = parent();
  if (p == nullptr) return;
  const float step = degrees / static_cast<float>(kRotateSteps);
  float at = 0;
  for (int i = 0; i < kRotateSteps; ++i) {
    p->runAction(engine::act::chain(
        {engine::act::wait(at), engine::act::call(guard([this, step] { rotateStep(step); }))}));
    at += kRotateStepSeconds;
  }
  const float total = kRotateStepSeconds * static_cast<float>(kRotateSteps) + kRotateStepSeconds;
  p->runAction(engine::act::chain({engine::act::wait(total), engine::act::call(guard(std::move(fn)))}));
}

// Angle and radius are worked out afresh from each card's current position, so no state is carried
// between steps. A card 100 to the right of the centre moves with a step of 22.5 to about (92.4,
// 38.3) from it. Each glide is a straight chord, and many short ones pass for a circle.
void ClearAnime::rotateStep(float step) {
  const engine::Size size = parentSize();
  const engine::Size card = firstCardSize();
  const engine::Vec2 centre((size.width - card.width) / 2, (size.height - card.height) / 2);
  for (TCard* c : cards) {
    const engine::Vec2 p = c->getPosition();
    const float angle = std::atan2(p.y - centre.y, p.x - centre.x) * 180.0f / std::numbers::pi_v<float>;
    const float radius = p.distance(centre);
    c->runAction(engine::act::glideTo(kRotateStepSeconds, circlePoint(centre, radius, angle + step)));
  }
}

// Deals the cards onto a ring, flattens it to a horizontal line by changing only y, then opens it
// again.
void ClearAnime::anime7() {
  const engine::Size size = parentSize();
  const engine::Vec2 centre(size.width / 2, size.height / 2);
  const float step = 360.0f / static_cast<float>(cards.size());
  std::vector<engine::Vec2> ring;
  float angle = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    ring.push_back(circlePoint(centre, ringRadius(), angle));
    angle += step;
  }
  // After the loop this is n steps, about 360 degrees, so card i returns to its own ring place one
  // whole turn later.
  const float endAngle = angle;
  staggeredMove(ring, [this, size, centre, step, endAngle] {
    for (TCard* card : cards) {
      const engine::Vec2 to(card->getPositionX(), (size.height - card->getBoundingBox().size.height) / 2);
      card->runAction(engine::act::glideTo(kLineSeconds, to));
    }
    auto backToRing = [this, centre, step, endAngle] {
      for (size_t i = 0; i < cards.size(); ++i) {
        const float a = endAngle + static_cast<float>(i) * step;
        cards[i]->runAction(engine::act::glideTo(kLineSeconds, circlePoint(centre, ringRadius(), a)));
      }
    };
    // The waits match the glide times: the ring reopens when the line is formed at 0.3 s, and
    // finish runs at 0.6 s when the cards are back.
    parent()->runAction(engine::act::chain(
        {engine::act::wait(kLineSeconds), engine::act::call(guard(backToRing)),
         engine::act::wait(kLineSeconds), engine::act::call(guard([this] { finish(); }))}));
  });
}

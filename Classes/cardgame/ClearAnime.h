// The celebration played with every card of a cleared game: one of five card choreographies, chosen
// at random, then a call back to the controller.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

class TCard;
namespace engine {
class Node;
}

/// Held by value by the controller. The cards are not retained: the card game keeps them alive
/// while the animation runs. The stages are engine actions of the cards' parent and the running
/// scene; they hold only a weak life token of this object, so a stage that comes due after the
/// object is gone does nothing.
class ClearAnime {
 public:
  ClearAnime() = default;
  virtual ~ClearAnime() = default;
  /// A copy has its own life token: stages started by the original never act on the copy.
  ClearAnime(const ClearAnime& other);
  ClearAnime& operator=(const ClearAnime& other);

  /// Stores the cards (at least one) and the callback, then after 0.5 s plays the choreography that
  /// a draw from the engine's shared generator picks (r mod 5).
  void goRandomAnime(const std::vector<TCard*>& cards, std::function<void()> callback);
  /// Plays the choreography numbered r mod 5 at once (0 anime1 .. 4 anime5).
  void playByDraw(unsigned int r);

  /// Gather and fan.
  void anime1();
  /// Ring and roll.
  void anime2();
  /// Two diagonals.
  void anime3();
  /// Diagonal and spin.
  void anime4();
  /// The same as anime7.
  void anime5();
  /// Unused choreographies: they do nothing and never call back.
  void anime6() {}
  void anime8() {}
  void anime9() {}
  void anime10() {}
  /// Ring, line, ring.
  void anime7();
  /// Turns the cards around the centre by `degrees` in 16 steps of 0.1 s, then calls fn.
  void rotate(std::function<void()> fn, float degrees);

  /// Duration of one card's move in a staggered stage, and the stagger between cards.
  static constexpr float kMoveSeconds = 0.2f;
  static constexpr float kStaggerSeconds = 0.02f;

  std::vector<TCard*> cards;
  std::function<void()> callback;

 private:
  engine::Node* parent() const;
  engine::Size parentSize() const;
  engine::Size firstCardSize() const;
  float ringRadius() const;
  /// Card i moves to points[i] after i staggers; then the parent runs `next` 0.2 s after the stagger
  /// of a card after the last.
  void staggeredMove(const std::vector<engine::Vec2>& points, std::function<void()> next);
  void moveCard(size_t i, engine::Vec2 to, float seconds, float delay);
  void rollShift();
  void rotateStep(float step);
  void finish();
  /// Wraps a stage so that it runs only while this object lives.
  std::function<void()> guard(std::function<void()> fn) const;

  std::shared_ptr<ClearAnime*> mLife = std::make_shared<ClearAnime*>(this);
};

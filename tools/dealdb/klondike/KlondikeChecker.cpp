// Klondike move checker: the game's piles as plain lists, each replayed move checked by the
// rules, and the game's automatic moves required before any other move.
#include "tools/dealdb/klondike/Klondike.h"

#include <string>

namespace dealdb::klondike {

namespace {

// One element of a pile, a card together with its state on the table. Column, foundation and stock
// keep a base card at element 0, so the cards dealt there count from 1. The waste has no base and
// counts from 0.
struct Spot {
  Card card;
  bool faceUp = false;
  bool base = false;        // a base card: element 0 of a column, foundation or the stock
  bool noAutoMove = false;  // came down from a foundation; not sent up by itself for now
};
using Pile = std::vector<Spot>;

// A pile that starts with its base is empty at size 1, so the tests below compare with 1 or 2 and
// back() is defined even without cards.
Pile basePile() {
  return Pile{Spot{Card{}, false, true, false}};
}

// An empty column takes a king. Otherwise the colours must differ and the card must be one rank
// lower, as a red 6 on a black 7.
bool fitsColumn(const Pile& column, Card card) {
  if (column.size() == 1) return card.rank == 13;
  Card below = column.back().card;
  return below.red() != card.red() && below.rank == card.rank + 1;
}

// A bare foundation takes an ace of whatever suit, and that ace then fixes the suit for the cards
// after it.
bool fitsFoundation(const Pile& foundation, Card card) {
  if (foundation.size() == 1) return card.rank == 1;
  Card top = foundation.back().card;
  return top.suit == card.suit && top.rank + 1 == card.rank;
}

class Game {
 public:
  // Fills column after column, not row by row: column 0 gets card 0, column 1 cards 1 and 2,
  // column 2 cards 3 to 5. With 7 columns that uses 28 cards, and the stock gets the rest.
  Game(const Deal& deal, const Shape& shape) : shape_(shape), redealsLeft_(shape.redeals) {
    columns_.assign(std::size_t(shape.columns), basePile());
    foundations_.assign(std::size_t(shape.foundations), basePile());
    stock_ = basePile();
    std::size_t next = 0;
    for (int c = 0; c < shape.columns; ++c) {
      for (int row = 0; row <= c && next < deal.cards.size(); ++row) {
        columns_[std::size_t(c)].push_back(Spot{deal.cards[next++]});
      }
      // A column that got no card holds its base alone, which must stay face down.
      if (columns_[std::size_t(c)].size() > 1) columns_[std::size_t(c)].back().faceUp = true;
    }
    // The rest goes onto the stock last card first, so the first of them is drawn first.
    for (std::size_t i = deal.cards.size(); i > next; --i) stock_.push_back(Spot{deal.cards[i - 1]});
  }

  /// Empty when the move was played, else why it was refused.
  std::string play(const Move& m) {
    // Nothing is forced before the first accepted move, even if an ace already lies on a column of
    // the fresh deal.
    if (moved_) {
      if (std::string why = forcedMoveMissing(m); !why.empty()) return why;
    }
    std::string why = apply(m);
    if (why.empty()) moved_ = true;
    return why;
  }

  std::size_t cardsHome() const {
    std::size_t n = 0;
    for (const Pile& f : foundations_) n += f.size() - 1;
    return n;
  }

 private:
  // The game sends up, before taking another move, every face-up column top and waste top that
  // a foundation takes (unless it just came down), and draws while the waste is empty.
  std::string forcedMoveMissing(const Move& m) const {
    // The waste has no base, so empty() is the right test for it, while the stock needs more than
    // its base.
    bool drawDue = waste_.empty() && stock_.size() > 1;
    bool upDue = false;
    for (const Pile& c : columns_) upDue = upDue || goesUpByItself(c);
    upDue = upDue || goesUpByItself(waste_);
    if (!drawDue && !upDue) return "";
    // When both kinds are due, either one may come first. This test looks at the source pile
    // alone; apply() still checks the draw in full.
    if (drawDue && m.fromType == pile::Stock) return "";
    if (upDue && m.toType == pile::Foundation && isTopOfAutoPile(m)) return "";
    return drawDue ? "the game draws from the stock by itself first"
                   : "the game sends a card up by itself first";
  }

  bool goesUpByItself(const Pile& p) const {
    // The empty test must come first, because back() on an empty waste is undefined.
    if (p.empty() || p.back().base || !p.back().faceUp || p.back().noAutoMove) return false;
    for (const Pile& f : foundations_) {
      if (fitsFoundation(f, p.back().card)) return true;
    }
    return false;
  }

  bool isTopOfAutoPile(const Move& m) const {
    if (m.fromType == pile::Waste) return goesUpByItself(waste_);
    // The move has not been through apply() yet, so its column index is checked here before it is
    // used.
    if (m.fromType != pile::Column || m.fromIndex < 0 || m.fromIndex >= int(columns_.size())) return false;
    return goesUpByItself(columns_[std::size_t(m.fromIndex)]);
  }

  std::string apply(const Move& m) {
    if (m.hasWith()) return "Klondike moves carry no second card";
    // With at least one card moved, place() can rely on cards[0].
    if (m.count < 1) return "no card moved";
    switch (m.fromType) {
      case pile::Column:
        return fromColumn(m);
      case pile::Foundation:
        return fromFoundation(m);
      case pile::Stock:
        return fromStock(m);
      case pile::Waste:
        return fromWaste(m);
      default:
        return "unknown source pile kind";
    }
  }

  // Returns null for an index out of range, which callers turn into a refusal.
  Pile* column(int i) { return i >= 0 && i < int(columns_.size()) ? &columns_[std::size_t(i)] : nullptr; }
  Pile* foundation(int i) {
    return i >= 0 && i < int(foundations_.size()) ? &foundations_[std::size_t(i)] : nullptr;
  }

  std::string fromColumn(const Move& m) {
    Pile* src = column(m.fromIndex);
    if (!src) return "no such column";
    // Index 0 is the base and may not move. A column of 5 cards has size 6, so moving its top two
    // needs fromCard 4 and count 2.
    if (m.fromCard < 1 || m.fromCard + m.count != int(src->size())) return "must take the column's top cards";
    // Order within the run needs no test: a card is turned up only as the top of its column, and
    // later ones pass fitsColumn(), so face-up cards in a column are in sequence.
    for (std::size_t i = std::size_t(m.fromCard); i < src->size(); ++i) {
      if (!(*src)[i].faceUp) return "a face-down card cannot move";
    }
    // The cards are copied and stay in the source until place() accepts them, so a refusal leaves
    // both piles as they were.
    Pile cards(src->begin() + m.fromCard, src->end());
    std::string why = place(m, cards);
    if (!why.empty()) return why;
    src->resize(std::size_t(m.fromCard));
    Spot& top = src->back();
    // Taking the last face-up card turns up the one below as part of the same move; no separate
    // move is expected for it.
    if (!top.base && !top.faceUp) {
      top.faceUp = true;
      top.noAutoMove = false;
    }
    return "";
  }

  std::string fromFoundation(const Move& m) {
    Pile* src = foundation(m.fromIndex);
    if (!src) return "no such foundation";
    if (src->size() < 2 || m.fromCard != int(src->size()) - 1 || m.count != 1)
      return "must take the foundation top";
    if (m.toType != pile::Column) return "a foundation card can only go to a column";
    Pile cards{src->back()};
    // Set before place() so the mark travels with the copy. Without it the next call to
    // forcedMoveMissing() would demand that the card go straight back up.
    cards[0].noAutoMove = true;
    std::string why = place(m, cards);
    if (why.empty()) src->pop_back();
    return why;
  }

  std::string fromWaste(const Move& m) {
    if (m.fromIndex != 0) return "there is one waste";
    if (waste_.empty() || m.fromCard != int(waste_.size()) - 1) return "must take the waste top";
    // A redeal is written as a move from the waste top to the stock, with the whole waste as its
    // count.
    if (m.toType == pile::Stock) return redeal(m);
    if (m.count != 1) return "one waste card at a time";
    Pile cards{waste_.back()};
    std::string why = place(m, cards);
    if (why.empty()) waste_.pop_back();
    return why;
  }

  std::string redeal(const Move& m) {
    if (stock_.size() != 1) return "redeal while the stock still holds cards";
    // A negative count never reaches 0 here and is not lowered below, so it allows redeals without
    // limit.
    if (redealsLeft_ == 0) return "no redeal left";
    if (m.toIndex != 0 || m.toCard != 1 || m.count != int(waste_.size()))
      return "a redeal turns the whole waste";
    // Going from the top down puts the first drawn card on top of the stock again. A waste of A,
    // B, C with C on top becomes C, B, A above the base, and A is drawn first.
    for (std::size_t i = waste_.size(); i > 0; --i) {
      Spot s = waste_[i - 1];
      s.faceUp = false;
      stock_.push_back(s);
    }
    waste_.clear();
    if (redealsLeft_ > 0) --redealsLeft_;
    return "";
  }

  std::string fromStock(const Move& m) {
    int left = int(stock_.size()) - 1;
    // The last draw may be short: with a draw of 3 and 2 cards left, n is 2, the stock size is 3
    // and fromCard must be 1.
    int n = left < shape_.draw ? left : shape_.draw;
    if (m.fromIndex != 0 || m.toType != pile::Waste || m.toIndex != 0) return "the stock deals to the waste";
    if (left == 0) return "the stock is empty";
    if (m.count != n || m.fromCard != int(stock_.size()) - n) return "a draw takes the stock's top cards";
    if (m.toCard != int(waste_.size())) return "wrong waste position";
    // Cards go over one at a time, so the last one taken from the stock becomes the waste top.
    for (int i = 0; i < n; ++i) {
      Spot s = stock_.back();
      stock_.pop_back();
      s.faceUp = true;
      s.noAutoMove = false;
      waste_.push_back(s);
    }
    return "";
  }

  // Lays cards taken from their source onto the target; nothing changes on a refusal.
  std::string place(const Move& m, const Pile& cards) {
    if (m.toType == pile::Column) {
      Pile* dst = column(m.toIndex);
      if (!dst) return "no such column";
      // The source still holds its cards at this point, so source and target must be different
      // piles.
      if (m.fromType == pile::Column && m.fromIndex == m.toIndex) return "onto its own column";
      // A column target names the card landed on, a foundation target the slot filled. With 3
      // cards on each, the column needs toCard 3 and the foundation 4.
      if (m.toCard != int(dst->size()) - 1) return "wrong column position";
      if (!fitsColumn(*dst, cards[0].card)) return "the column does not take the card";
      // Once covered, a card that came down loses its mark, and it can go up by itself when it is
      // uncovered again.
      dst->back().noAutoMove = false;
      dst->insert(dst->end(), cards.begin(), cards.end());
      return "";
    }
    if (m.toType == pile::Foundation) {
      Pile* dst = foundation(m.toIndex);
      if (!dst) return "no such foundation";
      if (cards.size() != 1) return "one card at a time to a foundation";
      if (m.toCard != int(dst->size())) return "wrong foundation position";
      if (!fitsFoundation(*dst, cards[0].card)) return "the foundation does not take the card";
      dst->push_back(cards[0]);
      // A card reaching a foundation, by the player or by itself, frees every card that was being
      // kept down.
      clearNoAutoMove();
      return "";
    }
    return "cards can go to a column or a foundation only";
  }

  void clearNoAutoMove() {
    for (Pile& c : columns_) {
      for (Spot& s : c) s.noAutoMove = false;
    }
    for (Spot& s : waste_) s.noAutoMove = false;
  }

  Shape shape_;
  std::vector<Pile> columns_;
  std::vector<Pile> foundations_;
  Pile stock_;
  Pile waste_;
  // Redeals still allowed; negative means no limit.
  int redealsLeft_;
  bool moved_ = false;
};

}  // namespace

// Stops at the first refused move and reports its index and reason. If the whole list is played,
// moveIndex is the list's length and the verdict depends on the cards home. Automatic moves still
// due after the last move are not asked for; the table then simply counts as not cleared.
CheckResult check(const Deal& deal, int kind, const std::vector<Move>& moves) {
  CheckResult result;
  std::optional<Shape> shape = shapeOf(kind);
  if (!shape) {
    result.verdict = CheckResult::Verdict::Illegal;
    result.reason = "not a Klondike kind";
    return result;
  }
  // The constructor deals whatever it is given, so a deal of the wrong size is turned away before
  // a Game is built.
  if (int(deal.cards.size()) != shape->cards()) {
    result.verdict = CheckResult::Verdict::Illegal;
    result.reason = "the deal does not hold the kind's cards";
    return result;
  }
  Game game(deal, *shape);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    std::string why = game.play(moves[i]);
    if (!why.empty()) {
      result.verdict = CheckResult::Verdict::Illegal;
      result.moveIndex = i;
      result.reason = why + " (" + formatMove(moves[i]) + ")";
      return result;
    }
  }
  result.moveIndex = moves.size();
  std::size_t home = game.cardsHome();
  if (home == deal.cards.size()) {
    result.verdict = CheckResult::Verdict::Cleared;
    return result;
  }
  result.verdict = CheckResult::Verdict::NotCleared;
  result.reason = std::to_string(deal.cards.size() - home) + " cards are not on the foundations";
  return result;
}

}  // namespace dealdb::klondike

// Klondike solver steps: which decisions exist in a position and how each one plays out.
#include "tools/dealdb/klondike/KlondikeSteps.h"

namespace dealdb::klondike::detail {

namespace {

std::uint8_t topOf(const Table& t, int c) {
  return t.cards[c][t.len[c] - 1];
}

/// May `card` start a move onto column `to` (a king alone goes to the first empty column).
bool accepts(const Table& t, int to, int emptyColumn, std::uint8_t card) {
  if (t.len[to] == 0) return to == emptyColumn && rankOf(card) == 13;
  return fitsOn(card, topOf(t, to));
}

/// A stock tap and the automatic moves after it; true when a card went up.
bool talonTap(Table& t, const Rules& r, std::uint16_t& held, Recorder rec) {
  if (!stockEmpty(t)) {
    draw(t, r, rec);
  } else {
    redeal(t, rec);
  }
  return settle(t, r, held, rec);
}

void talonTap(Table& t, const Rules& r, Recorder rec) {
  std::uint16_t none = 0;
  talonTap(t, r, none, rec);
}

class Expander {
 public:
  Expander(const Table& t, const Rules& r, std::vector<Child>& out)
      : t_(t), r_(r), out_(out), empty_(firstEmptyColumn(t, r)) {}

  void run() {
    runs();
    talon();
    takeBacks();
  }

 private:
  void add(const Table& from, const Step& step) {
    Child& c = out_.emplace_back();
    c.table = from;
    c.step = step;
    applyStep(c.table, r_, step, nullptr);
    c.score = scoreOf(c.table);
  }

  void runs() {
    countLoose();
    for (int s = 0; s < r_.columns; ++s) {
      for (int i = t_.down[s]; i < t_.len[s]; ++i) {
        if (!worthLifting(s, i)) continue;
        std::uint8_t card = t_.cards[s][i];
        for (int d = 0; d < r_.columns; ++d) {
          if (d == s || !accepts(t_, d, empty_, card)) continue;
          if (t_.len[d] == 0 && i == 0) continue;  // a whole column into an empty one changes nothing
          add(t_, Step{Step::Kind::Run, std::uint8_t(s), std::uint8_t(i), std::uint8_t(d), 0, 0});
        }
      }
    }
  }

  // Cards that could still be laid somewhere: talon cards and face-up column cards.
  void countLoose() {
    for (int i = 0; i < t_.talonLen; ++i) ++loose_[t_.talon[i]];
    for (int c = 0; c < r_.columns; ++c) {
      for (int i = t_.down[c]; i < t_.len[c]; ++i) ++loose_[t_.cards[c][i]];
      // A king that does not already head its column could fill an empty one.
      if (t_.len[c] > 0 && rankOf(t_.cards[c][t_.down[c]]) == 13 && t_.down[c] > 0) kingWaiting_ = true;
    }
    for (int i = 0; i < t_.talonLen; ++i) kingWaiting_ = kingWaiting_ || rankOf(t_.talon[i]) == 13;
  }

  // Lifting a run that turns a card up always helps. Lifting off a face-up card only helps when
  // that card can then go up, or another card (of the lifted card's rank and colour) can take
  // its place; emptying a column only when a king is waiting for it.
  bool worthLifting(int s, int i) const {
    if (i == t_.down[s]) return t_.down[s] > 0 || kingWaiting_;
    std::uint8_t exposed = t_.cards[s][i - 1];
    std::uint8_t lifted = t_.cards[s][i];
    if (foundationFor(t_, r_, exposed) >= 0) return true;
    for (int suit = redOf(exposed) ? 0 : 1; suit < 4; suit += 2) {
      int y = suit * 13 + rankOf(exposed) - 2;
      if (loose_[y] > (y == lifted ? 1 : 0)) return true;
    }
    return false;
  }

  // Waste tops reachable by tapping the stock, each played onto every column that takes it; a
  // stretch of taps whose automatic moves sent cards up is a step of its own.
  void talon() {
    Table sim = t_;
    wastePlays(sim, 0);
    bool seen[kMaxTalon + 1] = {};
    bool redealt = false;
    bool changed = false;
    seen[sim.wasteLen] = true;
    for (int turns = 1; turns <= 2 * kMaxTalon + 2; ++turns) {
      if (stockEmpty(sim)) {
        if (redealt || !canRedeal(sim)) return;
        redealt = true;
      }
      int homeBefore = sim.home;
      talonTap(sim, r_, nullptr);
      if (sim.home != homeBefore && !changed) {
        // Only the first such stretch: later ones are reached from it, step by step.
        changed = true;
        Child& c = out_.emplace_back();
        c.table = sim;
        c.step = Step{Step::Kind::Talon, 0, 0, kNoColumn, 0, std::uint16_t(turns)};
        c.score = scoreOf(sim);
      }
      // Past the redeal the taps meet the first pass's positions again: nothing new from there.
      if (redealt && !changed && seen[sim.wasteLen]) return;
      if (!redealt) seen[sim.wasteLen] = true;
      wastePlays(sim, turns);
    }
  }

  void wastePlays(const Table& sim, int turns) {
    if (sim.wasteLen == 0) return;
    std::uint8_t card = sim.talon[sim.wasteLen - 1];
    int empty = firstEmptyColumn(sim, r_);
    for (int d = 0; d < r_.columns; ++d) {
      if (!(sim.len[d] == 0 ? d == empty && rankOf(card) == 13 : fitsOn(card, topOf(sim, d)))) continue;
      Step step{Step::Kind::Talon, 0, 0, std::uint8_t(d), 0, std::uint16_t(turns)};
      Child& c = out_.emplace_back();
      c.table = sim;
      c.step = step;
      wasteToColumn(c.table, d, nullptr);
      settle(c.table, r_, nullptr);
      c.score = scoreOf(c.table);
    }
  }

  // A foundation top taken back onto a column only to hold a card laid on it at once.
  void takeBacks() {
    for (int f = 0; f < r_.foundations; ++f) {
      if (t_.height[f] < 2) continue;
      std::uint8_t card = std::uint8_t(t_.suit[f] * 13 + t_.height[f] - 1);
      if (copyShows(card)) continue;  // the game would send the other copy up at once
      for (int d = 0; d < r_.columns; ++d) {
        if (!accepts(t_, d, empty_, card)) continue;
        followUps(f, d, card);
      }
    }
  }

  // The taken-back card stays down while the stock is tapped, until a card goes up: every waste
  // card reached that way may go onto it, and once the taps have passed the card that would go
  // up onto it, it may go back up. One pass through the stock and one redeal at most.
  void talonFollowUps(int f, int d, std::uint8_t card) {
    Table sim = t_;
    foundationToColumn(sim, f, d, nullptr);
    std::uint16_t held = std::uint16_t(1u << d);
    bool redealt = false;
    bool passedNext = false;  // the last tap showed the card that goes up onto the taken one
    for (int turns = 1; turns <= sim.talonLen + 1; ++turns) {
      if (stockEmpty(sim)) {
        if (redealt || !canRedeal(sim)) return;
        redealt = true;
      }
      if (talonTap(sim, r_, held, nullptr)) return;
      if (sim.wasteLen > 0 && fitsOn(sim.talon[sim.wasteLen - 1], card)) {
        add(t_, Step{Step::Kind::TakeBack, std::uint8_t(f), 0, std::uint8_t(d), kFromWaste,
                     std::uint16_t(turns)});
      }
      if (passedNext)
        add(t_,
            Step{Step::Kind::TakeBack, std::uint8_t(f), 0, std::uint8_t(d), kBackUp, std::uint16_t(turns)});
      passedNext = sim.wasteLen > 0 && sim.talon[sim.wasteLen - 1] == card + 1 && rankOf(card) < 13;
    }
  }

  bool copyShows(std::uint8_t card) const {
    if (t_.wasteLen > 0 && t_.talon[t_.wasteLen - 1] == card) return true;
    for (int c = 0; c < r_.columns; ++c) {
      if (t_.len[c] > 0 && topOf(t_, c) == card) return true;
    }
    return false;
  }

  void followUps(int f, int d, std::uint8_t card) {
    if (t_.wasteLen > 0 && fitsOn(t_.talon[t_.wasteLen - 1], card)) {
      add(t_, Step{Step::Kind::TakeBack, std::uint8_t(f), 0, std::uint8_t(d), kFromWaste, 0});
    }
    talonFollowUps(f, d, card);
    for (int s = 0; s < r_.columns; ++s) {
      if (s == d) continue;
      for (int i = t_.down[s]; i < t_.len[s]; ++i) {
        if (!fitsOn(t_.cards[s][i], card)) continue;
        add(t_, Step{Step::Kind::TakeBack, std::uint8_t(f), std::uint8_t(i), std::uint8_t(d), std::uint8_t(s),
                     0});
      }
    }
  }

  const Table& t_;
  const Rules& r_;
  std::vector<Child>& out_;
  int empty_;
  std::uint8_t loose_[52] = {};
  bool kingWaiting_ = false;
};

}  // namespace

void applyStep(Table& t, const Rules& r, const Step& step, Recorder rec) {
  switch (step.kind) {
    case Step::Kind::Run:
      columnToColumn(t, step.from, step.start, step.to, rec);
      break;
    case Step::Kind::Talon:
      for (int i = 0; i < step.turns; ++i) talonTap(t, r, rec);
      if (step.to == kNoColumn) return;
      wasteToColumn(t, step.to, rec);
      break;
    case Step::Kind::TakeBack:
      foundationToColumn(t, step.from, step.to, rec);
      if (step.follow == kFromWaste) {
        std::uint16_t held = std::uint16_t(1u << step.to);
        for (int i = 0; i < step.turns; ++i) talonTap(t, r, held, rec);
        wasteToColumn(t, step.to, rec);
      } else if (step.follow == kBackUp) {
        std::uint16_t held = std::uint16_t(1u << step.to);
        for (int i = 0; i < step.turns; ++i) talonTap(t, r, held, rec);
        columnToFoundation(t, step.to, step.from, rec);
      } else {
        columnToColumn(t, step.follow, step.start, step.to, rec);
      }
      break;
  }
  settle(t, r, rec);
}

void expand(const Table& t, const Rules& r, std::vector<Child>& out) {
  out.clear();
  Expander(t, r, out).run();
}

int scoreOf(const Table& t) {
  int score = 2 * t.home - 8 * t.faceDown - t.talonLen;
  // With redeals counted, a turn of the waste is worth keeping, and in the last pass every card
  // left in the waste can only be reached from the top down.
  if (t.redealsLeft > 0) score += 12 * t.redealsLeft;
  if (t.redealsLeft == 0) score -= 2 * t.wasteLen;
  return score;
}

}  // namespace dealdb::klondike::detail

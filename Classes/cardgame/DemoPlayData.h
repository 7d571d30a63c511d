// The built-in demonstration games: per game kind a solvable deal and the move list that wins it.
#pragma once

#include <string>
#include <vector>

class DemoPlayData {
 public:
  virtual ~DemoPlayData() = default;

  /// {deal string, move list} for a kind that has a demonstration; empty for any other kind.
  static std::vector<std::string> getDemoWinningDealAndAutoPlayData(int kind);
};

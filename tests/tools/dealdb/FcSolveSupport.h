// Runs Debian's fc-solve on one of our Freecell deals, for the cross-checks.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DealdbTestSupport.h"

namespace dealdb::testing {

/// The deal in the board format of the Debian fc-solve program: one line per column, bottom
/// card first, cards as rank and suit letters ("KS", "TH", "AD").
inline std::string fcSolveBoard(const Deal& deal) {
  std::vector<std::string> lines(8);
  for (std::size_t k = 0; k < deal.cards.size() && k < 52; ++k) {
    std::string& line = lines[k % 8];
    if (!line.empty()) line += ' ';
    line += cardName(deal.cards[k]);
  }
  std::string board;
  for (const std::string& line : lines) board += line + "\n";
  return board;
}

enum class FcSolveVerdict { Solvable, NotSolved, NotRun };

/// fc-solve's answer for the deal (its standard Freecell rules, which allow every move ours
/// do), with a generous iteration limit so a hard deal is not cut short.
inline FcSolveVerdict fcSolveVerdict(const Deal& deal, const TempFolder& temp) {
  const std::string board = temp.file("board.txt");
  {
    std::ofstream out(board);
    out << fcSolveBoard(deal);
  }
  const std::string command = "fc-solve --max-iters 3000000 " + board + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return FcSolveVerdict::NotRun;
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = ::pclose(pipe);
  if (text.find("This game is solveable.") != std::string::npos) return FcSolveVerdict::Solvable;
  return status == -1 || text.find("not found") != std::string::npos ? FcSolveVerdict::NotRun
                                                                     : FcSolveVerdict::NotSolved;
}

}  // namespace dealdb::testing

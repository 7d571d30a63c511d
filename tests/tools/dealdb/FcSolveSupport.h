// Runs Debian's fc-solve on one of our Freecell deals, for the cross-checks.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "DealdbTestSupport.h"
#include "tools/dealdb/freecell/Freecell.h"

namespace dealdb::testing {

enum class FcSolveVerdict { Solvable, NotSolved, NotRun };

/// fc-solve's answer for the deal (its standard Freecell rules, which allow every move ours
/// do), with a generous iteration limit so a hard deal is not cut short.
inline FcSolveVerdict fcSolveVerdict(const Deal& deal, const TempFolder& temp) {
  const std::string board = temp.file("board.txt");
  {
    std::ofstream out(board);
    out << freecell::fcSolveBoard(deal);
  }
  const std::string command = "fc-solve --max-iters 3000000 " + board + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return FcSolveVerdict::NotRun;
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = ::pclose(pipe);
  if (text.find("This game is solveable.") != std::string::npos) return FcSolveVerdict::Solvable;
  return status == -1 || text.find("not found") != std::string::npos ? FcSolveVerdict::NotRun : FcSolveVerdict::NotSolved;
}

}  // namespace dealdb::testing

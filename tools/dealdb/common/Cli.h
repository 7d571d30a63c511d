// The `dealdb` command line: options, refusals and the run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace dealdb {

/// What the command was asked to do.
enum class CliMode { Database, Demo, Help };

/// Parsed options.
struct CliOptions {
  CliMode mode = CliMode::Database;
  std::vector<int> kinds;
  int count = 1000;
  std::uint64_t seed = 1;
  std::uint64_t budget = 2000000;
  std::uint64_t stageBudget = 0;  ///< 0: the same as budget
  int threads = 0;
  bool stages = false;
  bool quiet = false;
  std::string out;
  /// When set, the solutions go here and `out` holds only the app's tables.
  std::string solutionsOut;
};

/// Usage text.
std::string cliUsage();

/// The options, or the message that refuses them.
std::variant<CliOptions, std::string> parseCli(const std::vector<std::string>& args);

/// Runs the command: progress on `err`, a summary on `out`. Exit code 0 on success, 2 for a
/// refused command line, 1 when generating or writing failed (nothing is left at the output).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dealdb

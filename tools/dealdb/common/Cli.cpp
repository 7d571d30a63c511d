// The `dealdb` command line: option reading with range checks, progress lines, the run.
#include "tools/dealdb/common/Cli.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "tools/dealdb/common/DealDatabase.h"
#include "tools/dealdb/common/DemoTable.h"
#include "tools/dealdb/common/Generator.h"
#include "tools/dealdb/common/Kinds.h"

namespace dealdb {

namespace {

// Seeds are stored as SQLite integers, which are signed 64-bit.
constexpr std::uint64_t kMaxSeed = (std::uint64_t(1) << 63) - 1;
// Shared limit of --budget and --stage-budget. It does not fit in 32 bits, so budgets must stay
// 64-bit wherever they are passed on.
constexpr std::uint64_t kMaxBudget = 10000000000ull;

// Accepts plain decimal digits and nothing else: from_chars takes no leading space or plus sign,
// and no minus sign for an unsigned type. The end check refuses trailing text, so "12x" fails
// although 12 was read. Overflow also gives nullopt, which readRange tells apart from bad text.
std::optional<std::uint64_t> number(const std::string& text) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Appends to kinds, so a repeated --kinds adds to the earlier list. Returns an empty string on
// success, as the other readers here do. An empty piece is refused: "3," reads 3, then finds
// nothing after the comma and reports "" as not a kind number.
std::string readKinds(const std::string& text, std::vector<int>& kinds) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto v = number(piece);
    // The cap keeps the value inside int before the casts below; whether the kind can be used is
    // for kindRefusal to say.
    if (!v || *v > 100000) return "--kinds: \"" + piece + "\" is not a kind number";
    const std::string why = kindRefusal(int(*v));
    if (!why.empty()) return "--kinds: " + why;
    kinds.push_back(int(*v));
    // The last piece has no comma after it. This is the only successful way out of the loop.
    if (comma == std::string::npos) return "";
    start = comma + 1;
  }
}

// Both limits are inclusive, and into is written only on success.
std::string readRange(const std::string& name, const std::string& text, std::uint64_t low, std::uint64_t high,
                      std::uint64_t& into) {
  const auto v = number(text);
  // Tells a number too large for 64 bits from text that is no number: 18446744073709551616 is all
  // digits yet fails to parse, so it is reported as out of range, while "abc" is reported as not a
  // whole number.
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  if (!v && digits) return name + ": " + text + " is out of range";
  if (!v) return name + ": \"" + text + "\" is not a whole number";
  if (*v < low || *v > high) {
    return name + ": " + text + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) +
           ")";
  }
  into = *v;
  return "";
}

// Handles the options that take a value; parseCli deals with the plain switches itself. When a
// range is refused v is still 0 and is stored all the same, so the options must be dropped
// whenever a message comes back, as parseCli does.
std::string applyOption(CliOptions& o, const std::string& name, const std::string& value) {
  std::uint64_t v = 0;
  std::string why;
  if (name == "--kinds") return readKinds(value, o.kinds);
  if (name == "--out") {
    o.out = value;
    return "";
  }
  if (name == "--solutions-out") {
    o.solutionsOut = value;
    return "";
  }
  if (name == "--count") {
    why = readRange(name, value, 1, 100000, v);
    // The upper limit of 100000 makes this narrowing lossless; the same goes for the 1024 threads
    // below.
    o.count = int(v);
  } else if (name == "--seed") {
    why = readRange(name, value, 0, kMaxSeed, v);
    o.seed = v;
  } else if (name == "--budget") {
    why = readRange(name, value, 1, kMaxBudget, v);
    o.budget = v;
  } else if (name == "--stage-budget") {
    why = readRange(name, value, 1, kMaxBudget, v);
    o.stageBudget = v;
  } else if (name == "--threads") {
    // The range starts at 1, so the default of 0 in CliOptions can only be had by leaving the
    // option out.
    why = readRange(name, value, 1, 1024, v);
    o.threads = int(v);
  } else {
    why = "unknown option " + name;
  }
  return why;
}

// The rate covers all kinds and stages together: 300 deals tried in 2 seconds print as "2.0 s, 150
// deals/s". At zero seconds the rate is given as 0 instead of dividing.
std::string progressLine(const std::vector<KindStats>& stats, double seconds) {
  std::uint64_t tried = 0;
  for (const KindStats& s : stats) tried += s.tried;
  char head[64];
  std::snprintf(head, sizeof head, "dealdb: %.1f s, %.0f deals/s", seconds,
                seconds > 0 ? tried / seconds : 0.0);
  std::string line = head;
  for (const KindStats& s : stats) {
    line += " | " + std::string(s.stage ? "stage kind " : "kind ") + std::to_string(s.kind) + ": tried " +
            std::to_string(s.tried) + ", solved " + std::to_string(s.solved) + ", unsolvable " +
            std::to_string(s.unsolvable) + ", skipped " + std::to_string(s.skipped);
    // Shown only when it happens, so a normal line has no such entry.
    if (s.rejected > 0) line += ", REJECTED " + std::to_string(s.rejected);
  }
  return line;
}

int runDatabase(const CliOptions& o, std::ostream& out, std::ostream& err) {
  GenerateRequest request;
  request.kinds = o.kinds;
  request.count = o.count;
  request.seed = o.seed;
  request.budget = o.budget;
  request.threads = o.threads;
  request.stages = o.stages;
  request.stageBudget = o.stageBudget;
  // Holds o and err by reference, so it must not outlive this call.
  auto progress = [&](const std::vector<KindStats>& stats, double seconds) {
    if (!o.quiet) err << progressLine(stats, seconds) << "\n" << std::flush;
  };
  const GenerateResult result = generate(request, progress);
  // Generation is finished and checked before any output is opened, so an existing database
  // survives a failed run.
  if (!result.ok()) {
    err << "dealdb: " << result.error << "; nothing written\n";
    return 1;
  }
  std::ostringstream kinds;
  for (std::size_t i = 0; i < o.kinds.size(); ++i) kinds << (i ? "," : "") << o.kinds[i];
  // Records in the database what is needed to repeat the run. The stage budget is stored as the
  // value in effect: with --budget 5000 and no --stage-budget it reads 5000, not 0.
  const std::map<std::string, std::string> meta{
      {"generator", "SplitMix64 per-deal seeds, mt19937_64, Fisher-Yates"},
      {"seed", std::to_string(o.seed)},
      {"budget", std::to_string(o.budget)},
      {"count", std::to_string(o.count)},
      {"kinds", kinds.str()},
      {"stages", o.stages ? "1" : "0"},
      {"stage_budget", std::to_string(o.stageBudget > 0 ? o.stageBudget : o.budget)}};
  const std::string why = o.solutionsOut.empty()
                              ? writeDatabase(o.out, result.deals, meta)
                              : writeSplitDatabases(o.out, o.solutionsOut, result.deals, meta);
  if (!why.empty()) {
    err << "dealdb: cannot write " << o.out << ": " << why << "\n";
    return 1;
  }
  out << "dealdb: wrote " << result.deals.size() << " deals to " << o.out;
  if (!o.solutionsOut.empty()) out << " and their solutions to " << o.solutionsOut;
  out << "\n";
  return 0;
}

// A kind without a demonstration does not stop the run: it is named on err, the table is written
// with the entries that were found, and the exit code is 1.
int runDemo(const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<int> missing;
  const auto entries = makeDemoEntries(o.kinds, o.seed, o.budget, o.threads, &missing);
  for (int kind : missing) err << "dealdb: no demonstration deal found for kind " << kind << "\n";
  const std::string why = writeTextAtomically(o.out, demoHeader(entries, o.seed));
  if (!why.empty()) {
    err << "dealdb: cannot write " << o.out << ": " << why << "\n";
    return 1;
  }
  out << "dealdb: wrote " << entries.size() << " demonstrations to " << o.out << "\n";
  return missing.empty() ? 0 : 1;
}

}  // namespace

std::string cliUsage() {
  return "usage: dealdb --kinds K[,K...] --out FILE [--solutions-out FILE] [--count N] [--seed N]\n"
         "              [--budget NODES] [--stages] [--stage-budget NODES] [--threads N] [--quiet]\n"
         "       dealdb --demo --out FILE.h [--kinds K[,K...]] [--seed N] [--budget NODES] [--threads N]\n"
         "Writes a deal database of N solved deals per kind (default 1000), seeded (default 1),\n"
         "each solved within NODES search nodes (default 2000000); --stages adds the fixed stages'\n"
         "rows, each solved within --stage-budget nodes (default: NODES). --demo writes the\n"
         "demonstration table header instead (one deal for each kind asked, or for every kind this\n"
         "build can solve). --solutions-out puts the solutions into a file of their own (for the web\n"
         "service), and --out then holds only the tables the app reads.\n";
}

// Options are read in order and the first bad one ends the parse. Checks that depend on several
// options wait until the loop is done, so the order on the command line does not matter to them.
std::variant<CliOptions, std::string> parseCli(const std::vector<std::string>& args) {
  CliOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.mode = CliMode::Help;
      // Returns at once, skipping the checks below, so help works without --out. A bad option
      // placed before it is still refused first.
      return o;
    }
    if (a == "--stages") {
      o.stages = true;
      continue;
    }
    if (a == "--demo") {
      o.mode = CliMode::Demo;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) return "unexpected argument \"" + a + "\"";
    if (i + 1 >= args.size()) return a + " needs a value";
    // The increment consumes the value, so the loop does not see it as an option. The value is
    // taken as it stands, even if it starts with dashes.
    const std::string why = applyOption(o, a, args[++i]);
    if (!why.empty()) return why;
  }
  if (o.out.empty()) return "--out FILE is required";
  // A stages-only run is complete without kinds, and in demo mode an empty list asks for every
  // kind.
  if (o.mode == CliMode::Database && o.kinds.empty() && !o.stages) return "--kinds is required";
  std::string why;
  // Tested here so that a bad path is refused before the long search rather than after it.
  if (!canWriteBeside(o.out, &why)) return "--out " + o.out + ": " + why;
  if (!o.solutionsOut.empty() && o.mode != CliMode::Database) return "--solutions-out needs a database run";
  if (!o.solutionsOut.empty() && !canWriteBeside(o.solutionsOut, &why)) {
    return "--solutions-out " + o.solutionsOut + ": " + why;
  }
  if (!o.solutionsOut.empty() && o.solutionsOut == o.out) return "--solutions-out must differ from --out";
  return o;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parseCli(args);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    err << "dealdb: " << *why << "\n" << cliUsage();
    return 2;
  }
  const CliOptions& o = std::get<CliOptions>(parsed);
  switch (o.mode) {
    case CliMode::Help:
      out << cliUsage();
      return 0;
    case CliMode::Demo:
      return runDemo(o, out, err);
    case CliMode::Database:
      return runDatabase(o, out, err);
  }
  return 2;
}

}  // namespace dealdb

// dealdb: builds the deal database (or the demonstration table) from seeded, solved deals.
#include <iostream>
#include <string>
#include <vector>

#include "tools/dealdb/common/Cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dealdb::runCli(args, std::cout, std::cerr);
}

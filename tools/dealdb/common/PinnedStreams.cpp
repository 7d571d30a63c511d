// The kept serials of pinned streams: the streams the build makes.
#include "tools/dealdb/common/PinnedStreams.h"

#include <string_view>

namespace dealdb {

namespace {

struct Pin {
  int kind;
  std::uint64_t seed;
  std::uint64_t budget;
  std::string_view kept;  // one bit per serial from 0, four to a hex digit, the first serial highest
};

// The streams the build makes (seed 1, the build's budgets), as the generator kept them: so that
// building the packaged database and the demonstration table solves only the deals they keep,
// and so that kinds 5 and 6, the kinds the game offers, keep the deals of their rows whatever the
// solvers find now. The stage streams share one stream seed made from the run seed, and so do
// the demonstration streams.
constexpr std::uint64_t kStageStream = 10382437903383440169ull;
constexpr std::uint64_t kDemoStream = 2991288086909844405ull;
constexpr Pin kPins[] = {
    {0, kDemoStream, 10000, "8"},
    {1, kDemoStream, 10000, "8"},
    {2, kDemoStream, 10000, "8"},
    {3, kDemoStream, 10000, "4"},
    {4, kDemoStream, 10000, "8"},
    {5, kDemoStream, 10000, "8"},
    {6, kDemoStream, 10000, "8"},
    {7, kDemoStream, 10000, "1"},
    {8, kDemoStream, 10000, "8"},
    {112, kDemoStream, 10000, "2"},
    {113, kDemoStream, 10000, "000000000000000000000002"},
    {116, kDemoStream, 10000, "8"},
    {117, kDemoStream, 10000, "8"},
    {118, kDemoStream, 10000, "8"},
    {0, kStageStream, 10000, "7BDFFFF"},
    {1, kStageStream, 10000, "ECFEA6BF18"},
    {2, kStageStream, 10000, "BF7"},
    {3, kStageStream, 10000, "F7E"},
    {112, kStageStream, 10000, "8D8"},
    {113, kStageStream, 10000, "00000000000000000000040000000000100000000000000000000000040010008"},
    {117, kStageStream, 10000, "5E3E"},
    {118, kStageStream, 10000, "CFF"},
    {5, 1, 200000,
     "0F0FA7F6BFF7BFEF7FEC5EFDF76D194FBC793A01BC5FEF7FCB3DD5FBEF480D63AFFDDEFDB52BFBFB20DAB7E2"
     "AF1D56B9C655358CFD86F5F5CD3DFF453C89FFCFEE51C4DBCA136F8ED773FAE8FE1B7DA5306FE5F4FE9F3C9C"
     "E7DBE5BFF8F61FCBADDDEBBFE57BDCD5A8B4FDB5EEE7FE3F49FF7F4FFF18BAF2F9E67D7FABFEF36FFFB7BBCB"
     "DF0EF3F3F4BBADC3ABE71ABF63029E0BEC8FA7FF1FBCF5F9F9874B4EFDFF84BBF332BC774C7EEDB3D99BFEEC"
     "AF3FD07BFD6BFD66F0DFFF9759DD"},
    {6, 1, 200000,
     "F2FD2CBFFBEB4F73FB7677F7BAF27F77FE1EB62E6DB179BFBFE6EF2EF94FF9CFCFEEF3CDBC8E0FC732AFFA7E"
     "BFBDA2EE5FAE95CB1FBF87CFE34C6ECB4F78D7F28EBEE7FD1F7C9672FFF835F43159B57E62FF7D7F1DFCDF75"
     "942FA23FEFDCBC973BAFB4A15ED9CE7FD7BE2CC6EDCFE1BAB29D7DC0DB93A2BF3FFBF5B1DFB7AFAF5D2EE14B"
     "EEFF57FEFFFBB31EFAC1D7FA13DBD4EF7BBF79F72BDF1F667D7E0DEDD6EFC618B1D536BB25578CFFFF2F92D7"
     "B1F7DDF39F6D9BA3AFBEFDCDDE"},
};

int hexValue(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

}  // namespace

std::vector<std::uint64_t> pinnedSerials(int kind, std::uint64_t seed, std::uint64_t budget) {
  std::vector<std::uint64_t> serials;
  for (const Pin& pin : kPins) {
    if (pin.kind != kind || pin.seed != seed || pin.budget != budget) continue;
    for (std::size_t i = 0; i < pin.kept.size(); ++i) {
      for (int bit = 0; bit < 4; ++bit) {
        if ((hexValue(pin.kept[i]) >> (3 - bit) & 1) != 0) serials.push_back(4 * i + std::uint64_t(bit));
      }
    }
  }
  return serials;
}

}  // namespace dealdb

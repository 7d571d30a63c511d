// The table of game kinds the database can hold.
#include "tools/dealdb/common/Kinds.h"

#include <array>

namespace dealdb {

namespace {

// NOTE: the numbers are the game's stored kind numbers; never renumber them.
constexpr std::array<KindInfo, 14> kKinds{{
    {0, Family::Klondike, 1, "klondike-draw1"},
    {1, Family::Klondike, 1, "klondike-draw3"},
    {2, Family::Klondike, 2, "double-klondike-draw1"},
    {3, Family::Klondike, 2, "double-klondike-draw3"},
    {4, Family::Freecell, 1, "freecell"},
    {5, Family::Pyramid, 1, "pyramid"},
    {6, Family::Pyramid, 1, "pyramid-open"},
    {7, Family::Pyramid, 1, "pyramid-14"},
    {8, Family::Pyramid, 1, "pyramid-14-open"},
    {112, Family::Klondike, 1, "klondike-draw1-hard"},
    {113, Family::Klondike, 2, "double-klondike-draw1-hard"},
    {116, Family::Pyramid, 1, "pyramid-very-open"},
    {117, Family::Klondike, 3, "triple-klondike-draw1"},
    {118, Family::Klondike, 3, "triple-klondike-draw3"},
}};

}  // namespace

std::span<const KindInfo> allKinds() {
  return kKinds;
}

std::optional<KindInfo> kindInfo(int kind) {
  for (const KindInfo& k : kKinds) {
    if (k.kind == kind) return k;
  }
  return std::nullopt;
}

std::string kindRefusal(int kind) {
  if (!kindInfo(kind)) return "unknown kind " + std::to_string(kind);
  return "";
}

}  // namespace dealdb

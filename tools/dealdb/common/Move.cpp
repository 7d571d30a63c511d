// Move-list text: the writer and a strict reader of the game's auto-play format.
#include "tools/dealdb/common/Move.h"

#include <charconv>

namespace dealdb {

// The with-fields keep their None defaults, which is how hasWith() tells this form from a pair.
Move Move::transfer(int fromType, int fromIndex, int fromCard, int toType, int toIndex, int toCard,
                    int count) {
  Move m;
  m.fromType = fromType;
  m.fromIndex = fromIndex;
  m.fromCard = fromCard;
  m.toType = toType;
  m.toIndex = toIndex;
  m.toCard = toCard;
  m.count = count;
  return m;
}

// The partner's numbers come between source and target, in the order of the text form.
Move Move::pair(int fromType, int fromIndex, int fromCard, int withType, int withIndex, int withCard,
                int toType, int toIndex, int toCard) {
  Move m = transfer(fromType, fromIndex, fromCard, toType, toIndex, toCard, 1);
  m.withType = withType;
  m.withIndex = withIndex;
  m.withCard = withCard;
  return m;
}

// Three cards moved give "0-3-5-0-2-4-3"; a single card drops the last number, and a pair writes
// nine without a count.
std::string formatMove(const Move& m) {
  auto n = [](int v) { return std::to_string(v); };
  std::string s = n(m.fromType) + "-" + n(m.fromIndex) + "-" + n(m.fromCard) + "-";
  if (m.hasWith()) s += n(m.withType) + "-" + n(m.withIndex) + "-" + n(m.withCard) + "-";
  s += n(m.toType) + "-" + n(m.toIndex) + "-" + n(m.toCard);
  if (!m.hasWith() && m.count != 1) s += "-" + n(m.count);
  return s;
}

// An empty list gives "", which parseMoveList() refuses.
std::string formatMoveList(const std::vector<Move>& moves) {
  std::string s;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i > 0) s.push_back(',');
    s += formatMove(moves[i]);
  }
  return s;
}

namespace {

// Each dash separates, so a minus sign can't be read: "1--2" has an empty part and is refused.
std::optional<std::vector<int>> splitNumbers(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = text.find('-', start);
    const std::string_view part =
        text.substr(start, dash == std::string_view::npos ? text.npos : dash - start);
    int v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Refuses empty parts, values too large for int, and digits with something after them, such as
    // "12x".
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    out.push_back(v);
    if (dash == std::string_view::npos) return out;
    start = dash + 1;
  }
}

// Seven numbers carry a count and nine make a pair; for other sizes from six up, the numbers after
// the sixth are ignored and the count is 1.
std::optional<Move> moveFromNumbers(const std::vector<int>& v) {
  if (v.size() < 6) return std::nullopt;
  Move m;
  if (v.size() == 9) {
    m = Move::pair(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  } else {
    m = Move::transfer(v[0], v[1], v[2], v[3], v[4], v[5], v.size() == 7 ? v[6] : 1);
  }
  const int bytes[] = {m.fromType, m.fromIndex, m.fromCard,  m.toType,  m.toIndex,
                       m.toCard,   m.withType,  m.withIndex, m.withCard};
  // Unset with-fields hold 255 and so pass; the count is tested apart, with no upper limit.
  for (int b : bytes) {
    if (b < 0 || b > 255) return std::nullopt;
  }
  if (m.count < 1) return std::nullopt;
  return m;
}

}  // namespace

// One bad move refuses the whole list, as does a trailing comma, which leaves an empty last piece.
std::optional<std::vector<Move>> parseMoveList(std::string_view text) {
  std::vector<Move> moves;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const auto piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    const auto numbers = splitNumbers(piece);
    if (!numbers) return std::nullopt;
    const auto move = moveFromNumbers(*numbers);
    if (!move) return std::nullopt;
    moves.push_back(*move);
    if (comma == std::string_view::npos) return moves;
    start = comma + 1;
  }
}

}  // namespace dealdb

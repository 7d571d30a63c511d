// The review offer's clear counts and stages, and the unused piece table.
#include "GameConst.h"

#include <map>

namespace GameCommon {

const std::vector<int> GameConst::REVIEW_CLEAR_COUNTS = {6, 26, 76};
const std::vector<int> GameConst::REVIEW_STAGES = {};

std::pair<std::string, std::string> GameConst::getPieceInfo(int number) {
  // Nothing fills the table; a lookup inserts an empty pair, as a map's subscript does.
  static std::map<int, std::pair<std::string, std::string>> pieces;
  return pieces[number];
}

}  // namespace GameCommon

// Shared constants that decide when the result screen asks for a store review.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace GameCommon {

class GameConst {
 public:
  /// Total clear counts at which the result screen offers the store review.
  static const std::vector<int> REVIEW_CLEAR_COUNTS;
  /// Stage numbers (from 1) whose clear offers the review; none in this build.
  static const std::vector<int> REVIEW_STAGES;
  /// A pair of piece texts by number; nothing fills the table, so always two empty texts.
  static std::pair<std::string, std::string> getPieceInfo(int number);
};

}  // namespace GameCommon

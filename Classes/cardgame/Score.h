// The figures shown while a game runs (play time, moves, redeals left, score), their texts, and their
// drawing into the play screen's labels or rows of digit sprites.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
class TextLabel;
}  // namespace engine

/// A plain member of every card game. The label and parent pointers are not owned; the digit rows
/// are children of their parents (owned by the node tree), the vectors only point at them.
class Score {
 public:
  Score() = default;
  Score(const Score&) = delete;
  Score& operator=(const Score&) = delete;

  /// seconds := secs; timeText := "%02d:%02d" of minutes (not capped) and seconds.
  void updateScoreTime(int secs);
  /// scoreText := "%04d" of score.
  void updateScoreStr();
  /// Sets score, then updateScoreTime(secs) and updateScoreStr().
  void updateScorePoint(int secs, int score);
  /// Sets score, then updateScoreStr().
  void setScorePoint(int score);
  /// moveCount := n; nothing is redrawn until drawScore().
  void updateMoveCount(int n);
  /// redealCount := n; nothing is redrawn until drawScore().
  void updateRedealCount(int n);
  /// Puts the current texts and numbers into the labels, or the digit rows under the parents.
  void drawScore();

  /// Digit rows: the time has four digits and the colon, the moves five digits, the redeals one.
  static constexpr int kTimeDigits = 5;
  static constexpr int kMoveDigits = 5;
  static constexpr int kRedealDigits = 1;
  static constexpr const char* kDigitPattern = "textp_s_%d";
  static constexpr const char* kSheet = "solitaire.plist";

  /// Scoring mode: 0 shows time only; any other value means the game keeps a score.
  int mode = 0;
  engine::TextLabel* scoreLabel = nullptr;
  engine::TextLabel* movesLabel = nullptr;
  engine::TextLabel* timeLabel = nullptr;
  engine::Node* movesParent = nullptr;
  engine::Node* timeParent = nullptr;
  engine::Node* redealParent = nullptr;
  std::string timeText;
  int seconds = 0;
  int score = -1;
  int moveCount = 0;
  int redealCount = 0;
  std::string scoreText;
  std::vector<engine::Sprite*> moveSprites;
  std::vector<engine::Sprite*> timeSprites;
  std::vector<engine::Sprite*> redealSprites;
};

// Texts of the play figures and their drawing into labels or digit rows.
#include "Score.h"

#include "Classes/foundation/MyHelpers.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/TextLabel.h"

void Score::updateScoreTime(int secs) {
  seconds = secs;
  timeText = MyHelpers::formatString("%02d:%02d", secs / 60, secs % 60);
}

void Score::updateScoreStr() {
  scoreText = MyHelpers::formatString("%04d", score);
}

void Score::updateScorePoint(int secs, int newScore) {
  score = newScore;
  updateScoreTime(secs);
  updateScoreStr();
}

void Score::setScorePoint(int newScore) {
  score = newScore;
  updateScoreStr();
}

void Score::updateMoveCount(int n) {
  moveCount = n;
}

void Score::updateRedealCount(int n) {
  redealCount = n;
}

void Score::drawScore() {
  // NOTE: purges at scene changes and popup closes drop the digit frames, so the sheet is added
  // again on every draw (cheap when it is loaded).
  engine::FrameAtlas::instance().addSheet(kSheet);
  const engine::Vec2 origin(0, 0);
  if (timeLabel != nullptr) {
    timeLabel->setText(timeText);
  } else if (timeParent != nullptr) {
    MyHelpers::applyNumberAndInitCenter(timeParent, origin, kTimeDigits, timeSprites, timeText,
                                        kDigitPattern);
  }
  if (movesLabel != nullptr) {
    movesLabel->setText(MyHelpers::formatString("%03d", moveCount));
  } else if (movesParent != nullptr) {
    MyHelpers::applyNumberAndInitCenter(movesParent, origin, kMoveDigits, moveSprites, moveCount,
                                        kDigitPattern);
  }
  if (scoreLabel != nullptr) scoreLabel->setText(scoreText);
  if (redealParent != nullptr) {
    MyHelpers::applyNumberAndInitCenter(redealParent, origin, kRedealDigits, redealSprites, redealCount,
                                        kDigitPattern);
  }
}

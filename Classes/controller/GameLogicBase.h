// The interface through which the play screen drives a game and a card game reaches whoever runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Value.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class CardGame;
class PlayScene;
/// A puzzle piece of the piece-based games the base serves; only its identity is used.
class Piece;
namespace engine {
class IntervalAction;
}  // namespace engine

/// The controller's base. Reference-counted; the play screen holds one from its construction to its
/// destruction.
class GameLogicBase : public engine::Object {
 public:
  /// One stage as the screens see it.
  struct StageInfo {
    std::string name;
    std::string caption;
    float unusedSize = 16.0f;
    int gameId = 0;
    int gameType = -1;
    int deal = 0;
    int stageIndex = -1;
    bool unlocked = false;
    bool unusedFlag = false;
    std::string unusedText;
    std::string scoreKey;
    std::vector<int> unusedList;
    bool unusedOn = true;
  };

  GameLogicBase(PlayScene* playScene, int gameType, int dealIndex);
  ~GameLogicBase() override;

  // ---- Virtual operations, in slot order ----
  virtual void setup() = 0;
  /// Sets mPlaying, then startRepeatTimer().
  virtual void start();
  virtual void pause();
  virtual void resume();
  virtual void pauseTimer() {}
  virtual void resumeTimer() {}
  virtual void onTouchDown(const engine::Vec2&) {}
  virtual void onTouchMove(const engine::Vec2&) {}
  virtual void onTouchUp(const engine::Vec2&) {}
  virtual void onDebug() {}
  virtual void onUndo() {}
  virtual void onHint() {}
  virtual void onMenu() {}
  virtual void onPlayMenu() {}
  virtual void onButton1() {}
  virtual void onFever() {}
  virtual bool isCanceledGame() { return false; }
  /// Adds the game's keys to the saved-game map.
  virtual void save(engine::VarMap&) {}
  /// Writes mScorePoint into the play screen's "pointLabel" when it has one.
  virtual void updateScorePoint();
  virtual void changedOptions(int) {}
  virtual bool isEnableRestart() { return true; }
  virtual bool isEnable() { return true; }
  virtual void changeDemoSpeed(int) {}
  virtual std::string getHighScoreKey() = 0;
  virtual void toScreenPauseMode(bool) {}
  virtual void onRepeatTimer(float) {}
  virtual void startRepeatTimer() = 0;
  virtual void stopRepeatTimer() = 0;
  virtual engine::Sprite* getTelopSprite() = 0;
  virtual engine::Node* getTelopParent() { return nullptr; }
  virtual void updateGame(double) {}

  // ---- Effects for piece-based puzzle games (the solitaire controller uses none) ----
  /// Pops the telop sprite up showing the image, holds it for mTelopDelay, fades it, then `callback`.
  void telop(const std::string& name, std::function<void()> callback);
  /// The same on the telop parent's second (or first) pair of image and text sprites.
  void telop(const std::string& name, const std::string& text, std::function<void()> callback, bool second);
  void telopStop(const std::string& name, std::function<void()> callback);
  void telopStop(const std::string& name, const std::string& text, std::function<void()> callback);
  /// A red text rising and fading at the point on the play screen.
  void messageAnime(const std::string& text, engine::Vec2 point);
  /// An image, with the number on it when it is 0 or more, rising and fading at the point.
  void imageNumAnime(const std::string& image, engine::Vec2 point, int number);
  /// Adds to mScorePoint, shows it, and lets the points rise from mScorePointPos when it is set.
  void addScorePoint(int points, const std::string& format);
  /// The points' digits (sprites named by `format` with the digit) rising and fading at the point.
  void addScorePointAnime(int points, engine::Vec2 point, const std::string& format);
  void addParticle(engine::Node* parent, engine::Sprite* sprite, const std::string& file, int z, float scale,
                   engine::Vec2 point, bool autoRemove);
  void addParticle(engine::Node* parent, engine::Sprite* sprite, const std::string& file, int z, float scale);
  void addParticle(engine::Sprite* sprite, const std::string& file, int z, float scale);
  void addEraseParticle(engine::Sprite* sprite, float scale);

  static int calcScorePoint(int count, const std::vector<std::vector<Piece*>>& groups, int unit);
  static int calcScorePoint(int count, int unit);
  static float calcPieceDownSec(float seconds, int rows);
  static engine::IntervalAction* pieceEraseAction(Piece* piece, float seconds);
  static engine::Rect calcBounds(const std::vector<Piece*>& pieces);
  /// Removes, for each position in turn, the first later entry equal to it; answers the new length.
  static int eraseDuplicate(std::vector<Piece*>& pieces);

  // ---- Members, in declaration order ----
  bool mPlaying = false;
  bool mFinished = false;
  int mScorePoint = 0;
  double mPauseStartTime = 0;
  engine::Vec2 mScorePointPos;
  float mTelopDelay = 0.5f;
  PlayScene* mPlayScene = nullptr;
  int mGameType = 0;
  int mDealIndex = -1;
  bool mTapSelectSearch = false;
  bool mZoomSearched = false;
  bool mNoPost = false;
  CardGame* mCardGame = nullptr;
};

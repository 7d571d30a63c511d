// The base's effects for piece-based puzzle games: telops, rising texts, images and score digits,
// particles, and the score and fall-time formulas over groups of pieces.
#include <algorithm>
#include <cmath>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayScene.h"
#include "GameLogicBase.h"
#include "engine/actions/Actions.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/ParticleEmitter.h"

namespace {

// Telops reuse nodes the game supplies through getTelopSprite() or getTelopParent(), so each run
// first resets what the last one left behind. Rising texts, images and digits are new nodes
// instead: a delayed action adds them to the play screen, and they remove themselves at the end of
// their own chain. That action holds the play screen by reference and captures nothing of the
// controller, which may be gone when it runs. Score changes go through addScorePoint(), which
// updates the total and the label before handing over to the digit effect. The formulas at the end
// keep no state.
constexpr float kRiseHeight = 31.0f;
constexpr float kRiseSeconds = 1.2f;
constexpr float kRiseEaseRate = 5.0f;
// A telop starts at this scale and shrinks back to it, so its zoom ends where the next one begins.
constexpr float kTelopStartScale = 0.7f;
constexpr int kEraseParticleZ = 111;

// Two actions of one length run side by side on the same node.
class Together : public engine::IntervalAction {
 public:
  // The longer duration becomes the pair's, and both parts receive the same progress value. A 0.2
  // s part beside a 0.4 s one would therefore be stretched to 0.4 s, which is why the two should
  // be equally long.
  Together(engine::IntervalAction* first, engine::IntervalAction* second)
      : engine::IntervalAction(std::max(first->getDuration(), second->getDuration())),
        mFirst(first),
        mSecond(second) {}
  void startWithTarget(engine::Node* target) override {
    engine::IntervalAction::startWithTarget(target);
    // Nothing else starts the two parts, so both must get the target here before update() drives
    // them.
    mFirst->startWithTarget(target);
    mSecond->startWithTarget(target);
  }
  void update(float t) override {
    mFirst->update(t);
    mSecond->update(t);
  }

 private:
  // The creator hands over raw pointers and keeps none, so these references keep the parts alive
  // as long as the pair.
  engine::Ref<engine::IntervalAction> mFirst;
  engine::Ref<engine::IntervalAction> mSecond;
};

engine::IntervalAction* together(engine::IntervalAction* first, engine::IntervalAction* second) {
  auto* action = new Together(first, second);
  // Gives up the creating reference. The caller has to run the action or put it into a chain at
  // once to keep it.
  action->autorelease();
  return action;
}

// Rises by 31 points while fading out over 1.2 s, the fade eased in when asked, then goes.
engine::IntervalAction* riseAndGo(bool easedFade) {
  engine::IntervalAction* fade = engine::act::fadeAway(kRiseSeconds);
  // Only the fade is wrapped, so the rise keeps its steady speed.
  if (easedFade) fade = engine::act::easeIn(fade, kRiseEaseRate);
  return engine::act::chain(
      {together(engine::act::glideBy(kRiseSeconds, {0, kRiseHeight}), fade), engine::act::removeSelf()});
}

// The telop's pop-in, hold and fade: `fade` is the 0.2 s fade of the node (or of its children).
engine::IntervalAction* telopSequence(float hold, engine::IntervalAction* fade,
                                      std::function<void()> callback) {
  // With the default mTelopDelay of 0.5 the steps take 0.1 + 0.05 + 0.5 + 0.2 s, so the callback
  // comes about 0.85 s after the start, once the telop has faded.
  return engine::act::chain(
      {engine::act::zoomTo(0.1f, 1.2f), engine::act::zoomTo(0.05f, 1.0f), engine::act::wait(hold),
       together(engine::act::zoomTo(0.2f, kTelopStartScale), fade), engine::act::call([callback] {
         // Callers may pass an empty function, and calling one would throw.
         if (callback) callback();
       })});
}

// A finished telop is left transparent and shrunk. Without this reset the next one on the same
// node would run unseen.
void resetForTelop(engine::Node* node) {
  node->setVisible(true);
  node->setOpacity(255);
  node->setScale(kTelopStartScale);
}

}  // namespace

// Without a telop sprite nothing is shown and the callback is not run, so game flow that waits for
// it needs a sprite.
void GameLogicBase::telop(const std::string& name, std::function<void()> callback) {
  engine::Sprite* sprite = getTelopSprite();
  if (sprite == nullptr) return;
  MyHelpers::replaceTexture(name, sprite);
  resetForTelop(sprite);
  sprite->runAction(telopSequence(mTelopDelay, engine::act::fadeAway(0.2f), std::move(callback)));
}

void GameLogicBase::telop(const std::string& name, const std::string& text, std::function<void()> callback,
                          bool second) {
  engine::Node* parent = getTelopParent();
  // The parent must hold two pairs in order: image and text at 0 and 1, then image and text at 2
  // and 3. With fewer children nothing is shown and the callback is not run.
  if (parent == nullptr || parent->getChildren().size() < 4) return;
  const std::vector<engine::Node*> children(parent->getChildren().begin(), parent->getChildren().end());
  // For the second pair the indices are used 2 and unused 0, otherwise the reverse; the text
  // sprite follows its image at + 1.
  const size_t used = second ? 2 : 0;
  const size_t unused = second ? 0 : 2;
  children[unused]->setVisible(false);
  children[unused + 1]->setVisible(false);
  auto* image = dynamic_cast<engine::Sprite*>(children[used]);
  auto* caption = dynamic_cast<engine::Sprite*>(children[used + 1]);
  if (image != nullptr) {
    MyHelpers::replaceTexture(name, image);
    image->setVisible(true);
  }
  if (caption != nullptr) {
    // `text` names a picture, not words to draw. An empty one hides the caption and leaves its old
    // picture in place.
    if (!text.empty()) MyHelpers::replaceTexture(text, caption);
    caption->setVisible(!text.empty());
  }
  const bool imageShown = children[used]->isVisible();
  const bool captionShown = children[used + 1]->isVisible();
  resetForTelop(parent);
  // The closing fade works on the children, not on the parent, so their opacity has to be restored
  // as well.
  for (engine::Node* child : children) {
    child->setOpacity(255);
    child->setScale(kTelopStartScale);
  }
  // resetForTelop shows the node; the pairs keep the visibility chosen above.
  children[used]->setVisible(imageShown);
  children[used + 1]->setVisible(captionShown);
  parent->runAction(telopSequence(mTelopDelay,
                                  engine::act::call([parent] { MyHelpers::fadeOutChildren(parent, 0.2f); }),
                                  std::move(callback)));
}

// Runs exactly like telop(), fade included.
void GameLogicBase::telopStop(const std::string& name, std::function<void()> callback) {
  telop(name, std::move(callback));
}

void GameLogicBase::telopStop(const std::string& name, const std::string& text,
                              std::function<void()> callback) {
  telop(name, text, std::move(callback), false);
}

void GameLogicBase::messageAnime(const std::string& text, engine::Vec2 point) {
  PlayScene* scene = mPlayScene;
  if (scene == nullptr) return;
  // The play screen must still exist when the delayed action adds the label, so the lambda owns a
  // reference to it.
  engine::Ref<PlayScene> hold(scene);
  scene->runActionDelayed(
      [hold, text, point] {
        engine::TextLabel* label = engine::TextLabel::create(text, "", 14);
        label->setColor(engine::Color3B(255, 0, 0));
        // The label becomes a child of the play screen, so the point is in the play screen's
        // coordinates.
        label->setPosition(point);
        hold->addChild(label);
        label->runAction(riseAndGo(true));
      },
      0.3f);
}

void GameLogicBase::imageNumAnime(const std::string& image, engine::Vec2 point, int number) {
  PlayScene* scene = mPlayScene;
  if (scene == nullptr) return;
  engine::Ref<PlayScene> hold(scene);
  scene->runActionDelayed(
      [hold, image, point, number] {
        engine::Sprite* sprite = MyHelpers::createSprite(image);
        if (sprite == nullptr) return;
        sprite->setPosition(point);
        hold->addChild(sprite);
        // Zero is drawn as a number; a negative value leaves the image bare.
        if (number >= 0) {
          const engine::Size size = sprite->getContentSize();
          std::vector<engine::Sprite*> digits;
          // The number is centred across the image at 70% of its height: on a 100 by 50 image, at
          // (50, 35).
          MyHelpers::applyNumberAndInitCenter(sprite, {size.width * 0.5f, size.height * 0.7f}, 5, digits,
                                              number, "num_medium_%d");
          for (engine::Sprite* digit : digits) {
            // The digits get the same length and easing as the image's fade, so both vanish
            // together.
            digit->runAction(engine::act::easeIn(engine::act::fadeAway(kRiseSeconds), kRiseEaseRate));
          }
        }
        sprite->runAction(riseAndGo(true));
      },
      0.3f);
}

// The total changes even without a play screen. Negative points lower it, but no digits rise for
// them.
void GameLogicBase::addScorePoint(int points, const std::string& format) {
  mScorePoint += points;
  if (mPlayScene != nullptr && mPlayScene->pointLabel != nullptr) {
    mPlayScene->pointLabel->setText(MyHelpers::formatString("%d", mScorePoint));
  }
  // A position of (0, 0) counts as unset; one coordinate other than zero is enough to show the
  // digits.
  if (mScorePointPos.x != 0 || mScorePointPos.y != 0) addScorePointAnime(points, mScorePointPos, format);
}

void GameLogicBase::addScorePointAnime(int points, engine::Vec2 point, const std::string& format) {
  if (points < 1 || mPlayScene == nullptr) return;
  std::vector<int> digits;  // least significant first
  // 250 becomes {0, 5, 2}. Zero would give no digits at all, but the check above has already
  // turned it away.
  for (int rest = points; rest > 0; rest /= 10) digits.push_back(rest % 10);
  float x = point.x;
  if (digits.size() > 1) {
    engine::Sprite* leading = MyHelpers::createSprite(MyHelpers::formatString(format.c_str(), digits.back()));
    const float width = leading != nullptr ? leading->getContentSize().width : 0;
    // Starts at the rightmost digit so that the row is centred on the point. Three digits 20 wide
    // start at +20 and then stand at 0 and -20. The leading digit's width stands for all of them
    // here.
    x += static_cast<float>(digits.size() - 1) * 0.5f * width;
  }
  engine::Ref<PlayScene> hold(mPlayScene);
  mPlayScene->runActionDelayed(
      [hold, digits, x, point, format]() mutable {
        for (int digit : digits) {
          engine::Sprite* sprite = MyHelpers::createSprite(MyHelpers::formatString(format.c_str(), digit));
          if (sprite == nullptr) continue;
          sprite->setPosition(x, point.y);
          hold->addChild(sprite);
          sprite->runAction(riseAndGo(false));
          // Each digit moves the next one left by its own width, hence the mutable lambda. A digit
          // without a picture is skipped and leaves no gap.
          x -= sprite->getContentSize().width;
        }
      },
      0.25f);
}

void GameLogicBase::addParticle(engine::Node* parent, engine::Sprite* sprite, const std::string& file, int z,
                                float scale, engine::Vec2 point, bool autoRemove) {
  if (parent == nullptr) return;
  engine::ParticleEmitter* particle = engine::ParticleEmitter::create(file);
  if (particle == nullptr) {
    MyHelpers::log("%s: the particle effect could not be made", file.c_str());
    return;
  }
  particle->setAutoRemoveOnFinish(autoRemove);
  particle->setPosition(point);
  // The effect follows the sprite's size: scale 0.5 on a sprite scaled to 0.8 gives 0.4.
  particle->setScale(sprite != nullptr ? scale * sprite->getScale() : scale);
  parent->addChild(particle, z);
}

void GameLogicBase::addParticle(engine::Node* parent, engine::Sprite* sprite, const std::string& file, int z,
                                float scale) {
  engine::Vec2 point;
  if (sprite != nullptr) {
    // This position is relative to the sprite's own parent, so it fits only if `parent` shares
    // those coordinates. Without a sprite, the centre of the play area is used, whatever parent
    // was passed.
    point = sprite->getPosition();
  } else if (mPlayScene != nullptr && mPlayScene->playArea != nullptr) {
    const engine::Size size = mPlayScene->playArea->getContentSize();
    point = {size.width * 0.5f, size.height * 0.5f};
  }
  addParticle(parent, sprite, file, z, scale, point, true);
}

void GameLogicBase::addParticle(engine::Sprite* sprite, const std::string& file, int z, float scale) {
  // Without a play area the parent is null, and the call ends in the full overload without an
  // effect.
  addParticle(mPlayScene != nullptr ? mPlayScene->playArea : nullptr, sprite, file, z, scale);
}

void GameLogicBase::addEraseParticle(engine::Sprite* sprite, float scale) {
  addParticle(sprite, "light_candy.plist", kEraseParticleZ, scale);
  addParticle(sprite, "ring_candy.plist", kEraseParticleZ, scale);
}

int GameLogicBase::calcScorePoint(int count, const std::vector<std::vector<Piece*>>& groups, int unit) {
  int points = unit * count;
  for (const std::vector<Piece*>& group : groups) {
    const int size = static_cast<int>(group.size());
    // Groups of up to three earn nothing extra. For 9 pieces at unit 10 with groups of 4 and 5,
    // the result is 90 + 10 + 40 = 140.
    if (size > 3) points += unit * (size - 3) * (size - 3);
  }
  return points;
}

int GameLogicBase::calcScorePoint(int count, int unit) {
  // Below four the squared term must stay out: for a count of 1 it would add (-2) * (-2) = 4
  // units. Five pieces at unit 10 give 10 * (5 + 4) = 90, as one group of five does above.
  if (count < 4) return unit * count;
  return unit * (count + (count - 3) * (count - 3));
}

float GameLogicBase::calcPieceDownSec(float seconds, int rows) {
  if (rows <= 1) return seconds;
  // Time grows with the square root of the distance, as in a real fall: at 0.3 s, 2 rows take 0.6
  // s and 8 rows 1.2 s.
  return std::sqrt(seconds * static_cast<float>(rows) * 0.6f);
}

engine::IntervalAction* GameLogicBase::pieceEraseAction(Piece* /*piece*/, float seconds) {
  // Only builds the action. The caller runs it and takes the node away afterwards, since it merely
  // shrinks to nothing.
  return together(engine::act::turnBy(seconds, 45), engine::act::zoomTo(seconds, 0));
}

engine::Rect GameLogicBase::calcBounds(const std::vector<Piece*>& /*pieces*/) {
  return engine::Rect();
}

int GameLogicBase::eraseDuplicate(std::vector<Piece*>& pieces) {
  // Compares pointers and frees no piece. {A, B, A} becomes {A, B} and answers 2; the first copy
  // keeps its place. The size is read again on each pass because erasing shortens the list.
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto later =
        std::find(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, pieces.end(), pieces[i]);
    if (later != pieces.end()) pieces.erase(later);
  }
  return static_cast<int>(pieces.size());
}

// MyHelpers: numbers and short texts shown as rows of digit sprites, filled from the right.
#include "MyHelpers.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTag = "MyHelpers";

// The pattern with its first "%d" replaced by `word` (the pattern itself when it has none).
std::string withWord(const std::string& pattern, const std::string& word) {
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  std::string name = pattern;
  name.replace(at, 2, word);
  return name;
}

// NOTE: the pattern is filled by replacing its "%d" rather than through printf, so a pattern
// with another conversion can never read a missing argument.
std::string digitFrame(const std::string& pattern, int value) {
  return withWord(pattern, std::to_string(value));
}

// The frame of one character of a text row: the four marks by name, anything else as a digit.
std::string characterFrame(const std::string& pattern, char c) {
  switch (c) {
    case ':':
      return withWord(pattern, "colon");
    case '.':
      return withWord(pattern, "period");
    case '#':
      return withWord(pattern, "sharp");
    case '/':
      return withWord(pattern, "slash");
  }
  return digitFrame(pattern, c - '0');
}

void hideAll(const std::vector<engine::Sprite*>& sprites) {
  for (engine::Sprite* sprite : sprites) {
    if (sprite != nullptr) sprite->setVisible(false);
  }
}

// Shows character i of n on its sprite from the right; characters without a sprite are skipped.
void showCharacter(const std::vector<engine::Sprite*>& sprites, int n, int i, const std::string& frame) {
  const int index = static_cast<int>(sprites.size()) - n + i;
  if (index < 0) return;
  engine::Sprite* sprite = sprites[static_cast<size_t>(index)];
  if (sprite == nullptr) return;
  MyHelpers::replaceTexture(frame, sprite);
  sprite->setVisible(true);
}

// An empty row gets `count` sprites on the pattern's "0" frame, anchored at their left middle.
void buildRow(engine::Node* parent, int count, std::vector<engine::Sprite*>& sprites,
              const std::string& pattern) {
  if (!sprites.empty()) return;
  for (int i = 0; i < count; ++i) {
    engine::Sprite* sprite = MyHelpers::createSprite(digitFrame(pattern, 0));
    if (sprite == nullptr) {
      // Keep the row its length: an empty sprite stands in for the missing picture.
      engine::logf(engine::LogPriority::Warn, kTag, "number row: no picture %s",
                   digitFrame(pattern, 0).c_str());
      sprite = engine::Sprite::create();
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0.5f));
    sprites.push_back(sprite);
    if (parent != nullptr) parent->addChild(sprite);
  }
}

// Places the last `shown` sprites side by side, centred on the point; the others keep their places.
void layoutSpritesCentered(const std::vector<engine::Sprite*>& sprites, int shown, engine::Vec2 centre) {
  const size_t count = std::min(sprites.size(), static_cast<size_t>(std::max(shown, 0)));
  if (count == 0) return;
  const size_t first = sprites.size() - count;
  float total = 0;
  for (size_t i = first; i < sprites.size(); ++i) {
    if (sprites[i] != nullptr) total += sprites[i]->getBoundingBox().size.width;
  }
  float x = centre.x - total / 2;
  for (size_t i = first; i < sprites.size(); ++i) {
    if (sprites[i] == nullptr) continue;
    sprites[i]->setPosition(x, centre.y);
    x += sprites[i]->getBoundingBox().size.width;
  }
}

void moveRow(const std::vector<engine::Sprite*>& sprites, float direction) {
  float total = 0;
  for (engine::Sprite* sprite : sprites) {
    if (sprite != nullptr && sprite->isVisible()) total += sprite->getBoundingBox().size.width;
  }
  for (engine::Sprite* sprite : sprites) {
    if (sprite != nullptr) sprite->setPositionX(sprite->getPositionX() + direction * total / 2);
  }
}

}  // namespace

int MyHelpers::applyNumber(const std::vector<engine::Sprite*>& sprites, int number,
                           const std::string& pattern) {
  hideAll(sprites);
  const std::string text = std::to_string(number);
  const int n = static_cast<int>(text.size());
  // A minus sign becomes the pattern's frame for '-' - '0' (-3), as for any character.
  for (int i = 0; i < n; ++i)
    showCharacter(sprites, n, i, digitFrame(pattern, text[static_cast<size_t>(i)] - '0'));
  return n;
}

int MyHelpers::applyNumber(const std::vector<engine::Sprite*>& sprites, const std::string& text,
                           const std::string& pattern) {
  hideAll(sprites);
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i)
    showCharacter(sprites, n, i, characterFrame(pattern, text[static_cast<size_t>(i)]));
  return n;
}

void MyHelpers::applyNumberAndInitCenter(engine::Node* parent, engine::Vec2 centre, int count,
                                         std::vector<engine::Sprite*>& sprites, int number,
                                         const std::string& pattern) {
  buildRow(parent, count, sprites, pattern);
  layoutSpritesCentered(sprites, applyNumber(sprites, number, pattern), centre);
}

void MyHelpers::applyNumberAndInitCenter(engine::Node* parent, engine::Vec2 centre, int count,
                                         std::vector<engine::Sprite*>& sprites, const std::string& text,
                                         const std::string& pattern) {
  buildRow(parent, count, sprites, pattern);
  layoutSpritesCentered(sprites, applyNumber(sprites, text, pattern), centre);
}

void MyHelpers::applyCenterToRight(const std::vector<engine::Sprite*>& sprites) {
  moveRow(sprites, -1);
}

void MyHelpers::applyCenterToLeft(const std::vector<engine::Sprite*>& sprites) {
  moveRow(sprites, +1);
}

// The popup character's flipbook.
#include "PopupCharaAnime.h"

#include <string>
#include <vector>

#include "MyHelpers.h"
#include "engine/actions/Actions.h"
#include "engine/base/Object.h"
#include "engine/scene/Sprite.h"

namespace PopupCharaAnime {
namespace {
// Swaps a sprite through numbered frames without end: runForever builds one chain of seven pairs,
// each a frame change and then a wait, so a full round lasts 7 x 0.15 = 1.05 s.
constexpr int kFrames = 7;
constexpr float kFrameSeconds = 0.15f;
}  // namespace

void runForever(engine::Sprite* sprite) {
  if (sprite == nullptr) return;
  engine::Ref<engine::Sprite> held(sprite);
  std::vector<engine::IntervalAction*> steps;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const std::string name = MyHelpers::formatString("popup_bg_chara_%d", frame);
    // Captures name by value, because the loop's string is gone by the time the step runs.
    steps.push_back(engine::act::call([held, name] { held->setSpriteFrame(name); }));
    steps.push_back(engine::act::wait(kFrameSeconds));
  }
  sprite->runAction(engine::act::forever(engine::act::chain(steps)));
}

}  // namespace PopupCharaAnime

// What the result screen's tests share: the screen shown as the hand-over shows it, and the text its
// digit rows show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/screens/PlayResultScene.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Sprite.h"
#include "foundation/JavaSideTestSupport.h"

namespace result_test {

/// The result scene made and shown as the hand-over does it, one frame in; answers its screen.
inline PlayResultScene* show(const PlayResultScene::Figures& figures) {
  engine::Scene* scene = PlayResultScene::createScene(figures);
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return nullptr;
  MyHelpers::replaceScene(scene);
  engine::Runtime::instance().step(bridge_test::kFrame);
  return PlayResultScene::screenOf(scene);
}

/// The text a digit row shows, read back from the frames of its visible sprites. A visible frame
/// that is not one of the row's digits shows whole, so that it cannot pass unseen.
inline std::string shown(const std::vector<engine::Sprite*>& row, const std::string& prefix) {
  std::string text;
  for (const engine::Sprite* sprite : row) {
    if (!sprite->isVisible()) continue;
    const std::string name = sprite->getSpriteFrameName();
    if (name.rfind(prefix, 0) != 0) {
      text += name;
      continue;
    }
    const std::string part = name.substr(prefix.size());
    if (part == "colon") {
      text += ':';
    } else if (part == "period") {
      text += '.';
    } else if (part == "slash") {
      text += '/';
    } else {
      text += part;
    }
  }
  return text;
}

}  // namespace result_test

// The base class of every popup layer: a screen layer that the popup queue lays over a screen.
#pragma once

#include "MyBaseScene.h"

/// Every popup of the game is a MyBasePopup. The back key only closes the popup on screen, and a
/// popup never removes the adverts of the screen beneath it.
class MyBasePopup : public MyBaseScene {
 public:
  void onBackKey() override;
  void removeAllAd(bool withBanner) override;
};

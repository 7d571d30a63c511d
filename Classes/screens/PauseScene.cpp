// PauseScene: its creation and load step.
#include "PauseScene.h"

PauseScene* PauseScene::createLayer() {
  return create();
}

PauseScene* PauseScene::create() {
  return engine::createAutoreleased<PauseScene>();
}

void PauseScene::onLoad() {}

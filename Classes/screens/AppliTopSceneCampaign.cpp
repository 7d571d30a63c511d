// AppliTopScene: the art of the running campaign in place of the packaged title and table.
#include "AppliTopScene.h"

#include "Classes/foundation/MyHelpers.h"
#include "Classes/player/GameUser.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

void AppliTopScene::showCampaignArt() {
  GameUser* user = GameUser::getInstance();
  if (!user->currentCampaign.campaign || !user->campaignDownloaded) return;
  const std::string background = GameUser::getTopCampaignFile(1);
  if (background1 != nullptr && !user->currentCampaign.topBg.empty() &&
      MyHelpers::isValidTextureImageFile(background)) {
    MyHelpers::replaceTexture(background, background1);
    background1->setVisible(true);
  }
  const std::string logoFile = GameUser::getTopCampaignFile(2);
  if (logo == nullptr || user->currentCampaign.topLogo.empty() ||
      !MyHelpers::isValidTextureImageFile(logoFile)) {
    return;
  }
  engine::Sprite* art = MyHelpers::createSprite(logoFile);
  if (art == nullptr) return;
  // The packaged title gives way to the campaign's own.
  for (engine::Node* child : logo->getChildren()) child->setVisible(false);
  const engine::Size box = logo->getContentSize();
  art->setPosition(box.width / 2, box.height / 2);
  logo->addChild(art);
}

// The popup base: the back key closes the popup on screen by that popup's own rule.
#include "MyBasePopup.h"

#include "MyHelpers.h"

void MyBasePopup::onBackKey() {
  if (!MyHelpers::isPopuplayerDisplayed()) return;
  // A layer that is not the popup on screen (a message toast above it) hands the key on, so the
  // popup's own rule (for example "cannot be dismissed") holds.
  auto* front = dynamic_cast<MyBaseScene*>(MyHelpers::frontPopup());
  if (front != nullptr && front != this) {
    engine::Ref<MyBaseScene> alive(front);
    front->onBackKey();
    return;
  }
  MyHelpers::removePopupLayer(nullptr);
}

void MyBasePopup::removeAllAd(bool withBanner) {
  (void)withBanner;
}

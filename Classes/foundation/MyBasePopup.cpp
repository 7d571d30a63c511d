// The popup base: the back key closes the popup on screen by that popup's own rule.
#include "MyBasePopup.h"

#include "MyHelpers.h"

void MyBasePopup::onBackKey() {
  backKeyToPopup();
}

void MyBasePopup::removeAllAd(bool withBanner) {
  (void)withBanner;
}

// GameUser: where the campaign's top pictures are kept.
#include "Classes/player/GameUser.h"

#include "Classes/foundation/MyHelpers.h"

// Maps picture numbers 1 to 3 to fixed paths in the writable folder; another number gives an empty
// text.
std::string GameUser::getTopCampaignFile(int n) {
  switch (n) {
    case 1:
      return MyHelpers::getWritablePath() + "top_bg.png";
    case 2:
      return MyHelpers::getWritablePath() + "top_logo.png";
    case 3:
      return MyHelpers::getWritablePath() + "top_btn_cp.png";
    default:
      return std::string();
  }
}

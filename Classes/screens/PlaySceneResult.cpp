// PlayScene: the hand-over from a finished game to the result step, with the full-screen advert the
// advert settings may ask for in between; the banner and icon adverts; the card games' move actions.
#include "PlayScene.h"

#include <algorithm>
#include <utility>

#include "Classes/foundation/AdService.h"
#include "Classes/foundation/LoadingScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/player/GameUser.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"

namespace {
// Carries a finished game to its result step, either after a short delay or after a full-screen
// advert. The waiting step lives in mResultCallback, and whoever runs it first empties that
// member: the advert's close or the fallback timer. The view losing and regaining focus stands in
// for the advert's opening and closing while a step waits. The banner and icon handles are static
// members of MyBaseScene, so they outlive a single screen. The move actions at the end start a
// group of nodes together and report once, after the longest move.
constexpr float kResultDelay = 0.5f;
constexpr float kAfterAdvertDelay = 0.3f;
// Long enough for an advert to appear; if none has by then, the result step runs without it.
constexpr float kAdvertFallbackDelay = 10.0f;

// The general move's easing kinds; any other number is a plain move.
constexpr int kMoveBounce = 2;
constexpr int kMoveElastic = 3;
constexpr int kMoveEaseAndHop = 4;

// Builds the action without running it. A number with no case, such as the 1 passed by the
// single-duration overload, gives an even glide.
engine::IntervalAction* moveAction(engine::Node* node, const engine::Vec2& to, float seconds, int type) {
  switch (type) {
    case kMoveBounce:
      return engine::act::bounceOut(engine::act::glideTo(seconds, to));
    case kMoveElastic:
      return engine::act::elasticOut(engine::act::glideTo(seconds, to));
    case kMoveEaseAndHop: {
      // Measured from where the node stands now, so build the action just before running it. A
      // move of 200 units hops 30 high.
      const float height = 0.15f * node->getPosition().distance(to);
      // The two parts share the time: with 1 second, the glide takes 0.6 and the hop on the target
      // 0.4.
      return engine::act::chain({engine::act::easeIn(engine::act::glideTo(0.6f * seconds, to), 2.5f),
                                 engine::act::hopTo(0.4f * seconds, to, height, 1)});
    }
    default:
      return engine::act::glideTo(seconds, to);
  }
}
}  // namespace

// ---- Result hand-over ----

void PlayScene::preResult(std::function<void()> result) {
  engine::Node* scene = getParent();
  if (LoadingScene* overlay = LoadingScene::createLayer(); overlay != nullptr && scene != nullptr) {
    overlay->startAnimation(scene);
  }
  if (!GameUser::getInstance()->checkInterstitialAd()) {
    MyHelpers::delay(kResultDelay, std::move(result), engine::Runtime::instance().runningScene());
    return;
  }
  // Stored before the advert is requested, because the close handler finds the step to run here.
  mResultCallback = std::move(result);
  PlayScene* self = this;
  // Armed before the request, so the result still comes if the advert does not show. Once
  // mInterstitialShown is set, this timer does nothing and the close has to finish the hand-over.
  MyHelpers::delay(
      kAdvertFallbackDelay,
      [self] {
        // Only the screen that asked, while it lives, may take its waiting result step.
        if (getCurrentScene() != self || self->mInterstitialShown) return;
        AdService::showAd(MyBaseScene::sAdhandle, true);
        if (!self->mResultCallback) return;
        std::function<void()> waiting = std::exchange(self->mResultCallback, nullptr);
        waiting();
      },
      engine::Runtime::instance().runningScene());
  // The banner is switched off for the advert; both ways out, the close and the fallback, switch
  // it on again.
  AdService::showAd(MyBaseScene::sAdhandle, false);
  AdService::showInterstitialAd(true);
}

void PlayScene::onInterstitialPresent() {
  mInterstitialShown = true;
}

void PlayScene::onInterstitialDismiss() {
  // Done before the check, so the banner returns even if no result step is waiting.
  AdService::showAd(MyBaseScene::sAdhandle, true);
  if (!mResultCallback) return;
  // Taken out first, so that a second close or the fallback finds nothing to run.
  std::function<void()> waiting = std::exchange(mResultCallback, nullptr);
  MyHelpers::delay(kAfterAdvertDelay, std::move(waiting), engine::Runtime::instance().runningScene());
}

void PlayScene::onGameViewDeactivated() {
  // Without a waiting step the focus change has nothing to do with an advert here and is ignored.
  if (mResultCallback) onInterstitialPresent();
}

void PlayScene::onGameViewActivated() {
  if (mResultCallback) onInterstitialDismiss();
}

// ---- Adverts ----

void PlayScene::createAd() {
  if (!GameUser::getInstance()->bannerUse || adParent == nullptr) return;
  const engine::Rect box = adParent->getBoundingBox();
  // A handle other than zero means a banner already exists, perhaps from an earlier screen; it is
  // moved into this layout's box instead of creating a second one.
  if (MyBaseScene::sAdhandle != 0) {
    AdService::moveAd(MyBaseScene::sAdhandle, box.origin, box.size);
    return;
  }
  MyBaseScene::sAdhandle = AdService::createAd(AdService::AD_BANNER, box.origin, box.size);
  if (mPaused) {
    if (MyBaseScene* pause = pauseLayer()) pause->createAd();
  }
}

// Deals with the two icon handles and leaves the banner's alone. Zeroing them marks that no icon
// advert is held.
void PlayScene::removeAd() {
  AdService::hideAd(MyBaseScene::sIconAdWall);
  MyBaseScene::sIconAdWall = 0;
  AdService::removeAd(MyBaseScene::sIconAd);
  MyBaseScene::sIconAd = 0;
}

void PlayScene::onGameOver() {
  removeAd();
}

void PlayScene::startAd() {}

// ---- Move actions ----

void PlayScene::runActionMoveAnimeWithImtesPointsDurations(const std::vector<engine::Node*>& nodes,
                                                           const std::vector<engine::Vec2>& points,
                                                           const std::vector<float>& durations,
                                                           std::function<void()> done, int type) {
  // With nothing to move, the completion runs at once, inside this call, so callers must be ready
  // for it before they return.
  if (nodes.empty()) {
    if (done) done();
    return;
  }
  float longest = -1;
  // A shorter list of points or durations is a caller's fault: the nodes without one stay.
  const size_t count = std::min({nodes.size(), points.size(), durations.size()});
  for (size_t i = 0; i < count; ++i) {
    // Durations of 0.2, 0.5 and 0.3 make the completion wait 0.5 seconds. If no node could be
    // paired, the -1 start is raised to 0 below.
    longest = std::max(longest, durations[i]);
    nodes[i]->runAction(moveAction(nodes[i], points[i], durations[i], type));
  }
  if (count < nodes.size())
    MyHelpers::log("move animation: %zu nodes without a point or time", nodes.size() - count);
  // One completion for the whole group.
  if (done) runActionDelayed(std::move(done), std::max(longest, 0.0f));
}

void PlayScene::runActionMoveAnimeWithImtesPointsDuration(const std::vector<engine::Node*>& nodes,
                                                          const std::vector<engine::Vec2>& points,
                                                          float seconds, std::function<void()> callback,
                                                          int /*unused*/) {
  // The same duration is repeated for each node, so only a short list of points can leave a node
  // behind.
  runActionMoveAnimeWithImtesPointsDurations(nodes, points, std::vector<float>(nodes.size(), seconds),
                                             std::move(callback), 1);
}

void PlayScene::runActionMoveAnimeWithImtesPointsDuration(const std::vector<engine::Node*>& nodes,
                                                          const engine::Vec2& point, float seconds,
                                                          std::function<void()> callback, int unused) {
  runActionMoveAnimeWithImtesPointsDuration(nodes, std::vector<engine::Vec2>(nodes.size(), point), seconds,
                                            std::move(callback), unused);
}

// The modal loading overlay: a dark backdrop with a spinner laid over the current screen while the
// game waits for something the player must not interrupt.
#pragma once

#include "MyBaseScene.h"
#include "engine/layout/Binding.h"

namespace engine {
class Sprite;
}

/// The loading overlay (a layer despite its name). Everything beneath it is paused while it shows.
class LoadingScene : public MyBaseScene, public engine::MemberBinder {
 public:
  /// The tag by which the overlay is found again.
  static constexpr int kOverlayTag = 87673;

  /// A new overlay loaded from "Loading.ccbi", not yet added anywhere.
  static LoadingScene* createLayer();
  /// The overlay somewhere under `node` (depth first), or null.
  static LoadingScene* findInstance(engine::Node* node);
  /// Spins a node forever, one turn per second.
  static void anime(engine::Node* node);

  /// Pauses every child of `node` with its subtree and lays the overlay on top as its last child.
  void startAnimation(engine::Node* node);
  /// Lets the node below run again and takes the overlay away.
  void stopAnimation();
  /// Puts the overlay back on top of its parent, pausing the parent's children again.
  void restorePause();
  /// After a popup over the overlay closed: 0.15 s later only the overlay runs again.
  void removedPopup();
  /// Stops the spinner / spins it again.
  void pauseAnimation();
  void restartAnimation();

  /// The overlay swallows the back key: it blocks what must not be interrupted.
  void onBackKey() override {}
  /// An overlay never removes or re-creates the screen's adverts.
  void onAppEnterForeground() override {}
  void onAppEnterBackground() override {}
  void removeAllAd(bool withBanner) override { (void)withBanner; }

  bool bindMember(engine::Object* target, const std::string& name, engine::Node* node) override;

  /// The spinner ("loading", a sprite) and the backdrop ("backBlack"); null when the file lacks them.
  engine::Sprite* loading = nullptr;
  engine::Node* backBlack = nullptr;

 private:
  void onLoad();
  /// Logs, in the binding error form, a member the file did not name at all.
  void logMissingMembers() const;
  bool mLoadingOffered = false;
  bool mBackBlackOffered = false;
};

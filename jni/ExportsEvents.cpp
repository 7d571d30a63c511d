// The exports that report events: the back key and the alert answer wait for the next frame;
// the others run at once on the game thread or are handed over to it.
#include <string>

#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/screens/PlayScene.h"
#include "ExportSupport.h"
#include "JavaExports.h"
#include "engine/base/Object.h"
#include "engine/core/GameThread.h"
#include "engine/jni/Jni.h"

using engine::GameThread;

namespace {

// The two changes tellTopScreen can pass on; a new value also needs its own case in the switch
// there.
enum class GameView { Activated, Deactivated };

// Must run on the game thread. The top layer is looked up when the event is delivered, not when
// Java reported it, so a screen change in between sends the event to the new top screen. With no
// top layer the event is dropped.
void tellTopScreen(GameView change) {
  engine::Ref<MyBaseScene> top(MyOSService::topScreenLayer());
  if (!top) return;
  switch (change) {
    case GameView::Activated:
      top->onGameViewActivated();
      return;
    case GameView::Deactivated:
      top->onGameViewDeactivated();
      return;
  }
}

// Shared path for events that carry no data beyond their kind. The inner lambda copies event
// because it may run after this function has returned; exportName is used only for the shield.
void handOver(const char* exportName, PlatformEvent event) {
  exports::shieldedVoid(exportName,
                        [&] { GameThread::runOrPost([event] { MyOSService::notifyPlatformEvent(event); }); });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_AdServiceHelpers_stopBGM(JNIEnv*, jclass) {
  handOver("stopBGM", PlatformEvent::StopMusic);
}

JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(JNIEnv*, jclass) {
  // Always posted, so the key is handled in the next frame and never inside the Java call.
  exports::shieldedVoid("onBackKeyDown", [] { GameThread::post([] { MyHelpers::deliverBackKey(); }); });
  // Java gets its answer before the key has been handled, so the result cannot depend on what
  // deliverBackKey does with it.
  return JNI_TRUE;  // the key is always taken
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_sendActiveController(JNIEnv*, jclass) {
  exports::shieldedVoid("sendActiveController",
                        [] { GameThread::runOrPost([] { tellTopScreen(GameView::Activated); }); });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_sendDeactiveController(JNIEnv*, jclass) {
  exports::shieldedVoid("sendDeactiveController",
                        [] { GameThread::runOrPost([] { tellTopScreen(GameView::Deactivated); }); });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(JNIEnv*, jclass) {
  handOver("afterInterstitialPresent", PlatformEvent::InterstitialPresented);
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(JNIEnv*, jclass) {
  handOver("afterInterstitialDismiss", PlatformEvent::InterstitialDismissed);
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_openedURL(JNIEnv* env, jclass, jstring url) {
  exports::shieldedVoid("openedURL", [&] {
    // Converted before the hand-over, since the Java string may not be used once this call has
    // returned.
    std::string link = engine::Jni::fromJava(url, env);
    GameThread::runOrPost([link] { PlayScene::openedURL(link); });
  });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_setUrlPlayStart(JNIEnv*, jclass,
                                                                                 jboolean flag) {
  exports::shieldedVoid("setUrlPlayStart", [&] {
    const bool fromLink = exports::readFlag(flag, "setUrlPlayStart");
    GameThread::runOrPost([fromLink] { MyOSService::setUrlPlayStart(fromLink); });
  });
}

}  // extern "C"

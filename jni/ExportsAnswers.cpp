// The exports that answer earlier requests: each hands its answer to the game thread, where the
// waiting callback is taken out of its slot and called.
#include <string>

#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/player/GameUser.h"
#include "ExportSupport.h"
#include "JavaExports.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/jni/Jni.h"

using engine::GameThread;
using engine::Jni;

extern "C" {

// The review answer takes the same way back as an alert answer: both end in answerAlert. Unlike
// showAlertCallback, this export runs at once when it is already called on the game thread, and it
// does not look at the slot or the scene first.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(JNIEnv*, jclass,
                                                                                    jboolean ok) {
  exports::shieldedVoid("showReviewCallback", [&] {
    const bool yes = exports::readFlag(ok, "showReviewCallback");
    GameThread::runOrPost([yes] { MyOSService::answerAlert(yes); });
  });
}

// Uses post, not runOrPost, so the checks and the answer wait for the next frame even when Java
// calls from the game thread itself.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(JNIEnv*, jclass,
                                                                                   jboolean ok) {
  exports::shieldedVoid("showAlertCallback", [&] {
    const bool yes = exports::readFlag(ok, "showAlertCallback");
    // NOTE: the slot and the running scene are looked at on the game thread, in the next frame.
    GameThread::post([yes] {
      // The empty slot is tested first: with nobody waiting there is nothing to answer, whatever
      // the scene is doing.
      if (!MyOSService::sAlertCallbackFunc) {
        engine::log(engine::LogPriority::Info, exports::kTag,
                    "alert answer with no callback waiting; ignored");
        return;
      }
      // Leaving before answerAlert keeps the callback in its slot, where a later answer can still
      // reach it. The value of yes is not stored, so that later answer has to bring its own.
      if (engine::Runtime::instance().runningScene() == nullptr) {
        engine::log(engine::LogPriority::Info, exports::kTag,
                    "alert answer with no running scene; kept waiting");
        return;
      }
      MyOSService::answerAlert(yes);
    });
  });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback(JNIEnv* env, jclass,
                                                                                     jboolean ok,
                                                                                     jstring path) {
  exports::shieldedVoid("imagePickerCallback", [&] {
    const bool picked = exports::readFlag(ok, "imagePickerCallback");
    // The text is copied out of Java here because env and the local reference in path are good
    // only on this thread and during this call, while the lambda below may run later on another
    // thread.
    std::string file = Jni::fromJava(path, env);
    // Captured by value: the outer lambda holds references into this call's frame, which may be
    // gone when the game thread gets here.
    GameThread::runOrPost([picked, file] { MyOSService::answerImagePicker(picked, file); });
  });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(JNIEnv*, jclass, jboolean ok) {
  exports::shieldedVoid("afterBackup", [&] {
    const bool done = exports::readFlag(ok, "afterBackup");
    GameThread::runOrPost([done] {
      // Logged before answerBackup, which takes the callback out of its slot; after it the line
      // could no longer tell whether one had been waiting.
      MyHelpers::log("Google+ sBackupCallback %d", MyOSService::sBackupCallback ? 1 : 0);
      MyOSService::answerBackup(done);
    });
  });
}

// The flag and the document travel together, and the document is passed on even when the flag is
// false, so the receiver has to look at the flag first.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(JNIEnv* env, jclass,
                                                                              jboolean ok, jstring data) {
  exports::shieldedVoid("afterRestore", [&] {
    const bool done = exports::readFlag(ok, "afterRestore");
    std::string document = Jni::fromJava(data, env);
    GameThread::runOrPost([done, document] {
      // NOTE: the document holds the user id and every preference: only its length is logged.
      MyHelpers::log("Google+ sRestoreCallback %d,%d,(%zu bytes)", done ? 1 : 0,
                     MyOSService::sRestoreCallback ? 1 : 0, document.size());
      MyOSService::answerRestore(done, document);
    });
  });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(JNIEnv* env, jclass,
                                                                                jboolean ok, jstring text) {
  exports::shieldedVoid("stringCallback", [&] {
    const bool done = exports::readFlag(ok, "stringCallback");
    std::string answer = Jni::fromJava(text, env);
    GameThread::runOrPost([done, answer] { MyOSService::answerString(done, answer); });
  });
}

// This answer goes to GameUser and not to a slot of MyOSService. getInstance is called inside the
// lambda, so this export touches the user object only on the game thread.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn(JNIEnv* env, jclass, jboolean ok,
                                                                             jstring email) {
  exports::shieldedVoid("afterSignIn", [&] {
    const bool signedIn = exports::readFlag(ok, "afterSignIn");
    std::string address = Jni::fromJava(email, env);  // never logged
    GameThread::runOrPost(
        [signedIn, address] { GameUser::getInstance()->onSignInGoogle(signedIn, address); });
  });
}

JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_webViewLoadEndNative(JNIEnv*, jclass,
                                                                                      jint viewId,
                                                                                      jboolean ok) {
  exports::shieldedVoid("webViewLoadEndNative", [&] {
    const bool loaded = exports::readFlag(ok, "webViewLoadEndNative");
    // Widened in the same way as in shouldOverrideUrlLoadingNative, so one view has the same id in
    // both calls: 3 stays 3, while -1 would become the largest unsigned long.
    const unsigned long id = static_cast<unsigned long>(viewId);
    GameThread::runOrPost([id, loaded] { MyOSService::answerWebViewLoadEnd(id, loaded); });
  });
}

}  // extern "C"

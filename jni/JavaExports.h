// The functions the Java side calls into, by their JNI names (one per static native method).
#pragma once

#include <jni.h>

extern "C" {

// ---- AdServiceHelpers ----
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_AdServiceHelpers_stopBGM(JNIEnv* env, jclass cls);

// ---- OSServiceHelpers: answers to earlier requests ----
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_showReviewCallback(JNIEnv* env, jclass cls,
                                                                                    jboolean ok);
// The exported name is the link itself: the JVM builds it from package, class and method name. A
// renamed Java method needs the same rename here and in the definition, or its first call fails
// with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_showAlertCallback(JNIEnv* env, jclass cls,
                                                                                   jboolean ok);
// path is handed on as text whatever ok says, so it means something only together with the flag.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_imagePickerCallback(JNIEnv* env, jclass cls,
                                                                                     jboolean ok,
                                                                                     jstring path);
// May return before the backup callback has run, because the answer is queued when the caller is
// not on the game thread.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterBackup(JNIEnv* env, jclass cls,
                                                                             jboolean ok);
// data is the whole restored document with the user's id and preferences, so it must stay out of
// the logs.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterRestore(JNIEnv* env, jclass cls,
                                                                              jboolean ok, jstring data);
// Carries the text answer of a request, with ok passed beside it and not folded into an empty
// text.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_stringCallback(JNIEnv* env, jclass cls,
                                                                                jboolean ok, jstring text);
// email is personal data and goes to GameUser along with the flag.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterSignIn(JNIEnv* env, jclass cls,
                                                                             jboolean ok, jstring email);
// viewId tells which web view has finished, and ok whether its load succeeded.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_webViewLoadEndNative(JNIEnv* env, jclass cls,
                                                                                      jint viewId,
                                                                                      jboolean ok);

// ---- OSServiceHelpers: events ----
JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_onBackKeyDown(JNIEnv* env, jclass cls);
// Reaches only the layer on top at delivery time; screens below it are not told.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_sendActiveController(JNIEnv* env,
                                                                                      jclass cls);
// Counterpart of sendActiveController, with the same delivery rules.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_sendDeactiveController(JNIEnv* env,
                                                                                        jclass cls);
// Passed on as a PlatformEvent, by the same path as stopBGM.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialPresent(JNIEnv* env,
                                                                                          jclass cls);
// Counterpart of afterInterstitialPresent; it reports the end of the same interstitial display.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_afterInterstitialDismiss(JNIEnv* env,
                                                                                          jclass cls);
// url is copied during the call, so Java need not keep it alive afterwards.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_openedURL(JNIEnv* env, jclass cls,
                                                                           jstring url);
// The flag is set on the game thread, so a caller on another thread cannot count on it being in
// place on return.
JNIEXPORT void JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_setUrlPlayStart(JNIEnv* env, jclass cls,
                                                                                 jboolean flag);

// ---- OSServiceHelpers: questions answered on the caller's thread ----
JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(
    JNIEnv* env, jclass cls, jint viewId, jstring url);
// May be asked from any thread. The answer holds for the moment of the call only, as the scene can
// change before Java acts on it.
JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_isExistScene(JNIEnv* env, jclass cls);
// Returns a new local reference, or null when the id could not be delivered.
JNIEXPORT jstring JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_getAppliIdNative(JNIEnv* env, jclass cls);

}  // extern "C"

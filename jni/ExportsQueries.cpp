// The exports answered at once on the caller's thread: is a scene running, the application id,
// and the web-view filter's decision.
#include <string>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyOSService.h"
#include "ExportSupport.h"
#include "JavaExports.h"
#include "engine/core/Runtime.h"
#include "engine/jni/Jni.h"

extern "C" {

// Java needs the decision as the return value, so the filter runs on the calling thread instead of
// being posted; whatever it reads must allow for that. The fallback JNI_FALSE means "not
// overridden".
JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_shouldOverrideUrlLoadingNative(
    JNIEnv* env, jclass, jint viewId, jstring url) {
  return exports::shielded("shouldOverrideUrlLoadingNative", static_cast<jboolean>(JNI_FALSE), [&] {
    const std::string link = engine::Jni::fromJava(url, env);
    const bool overridden = MyOSService::shouldOverrideUrlLoading(static_cast<unsigned long>(viewId), link);
    // The cast keeps the lambda's result a jboolean like the fallback; the conditional alone would
    // have type int.
    return static_cast<jboolean>(overridden ? JNI_TRUE : JNI_FALSE);
  });
}

// Reads the atomic flag rather than runningScene(), which the alert answer uses on the game
// thread.
JNIEXPORT jboolean JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_isExistScene(JNIEnv*, jclass) {
  return engine::Runtime::instance().isSceneRunningAtomic() ? JNI_TRUE : JNI_FALSE;
}

// The fallback is a null string, so the Java caller has to be ready for null.
JNIEXPORT jstring JNICALL Java_jp_co_tarvello_util_OSServiceHelpers_getAppliIdNative(JNIEnv* env, jclass) {
  return exports::shielded("getAppliIdNative", static_cast<jstring>(nullptr),
                           [&] { return engine::Jni::toJava(Constant::WAPI::APPLI_ID, env); });
}

}  // extern "C"

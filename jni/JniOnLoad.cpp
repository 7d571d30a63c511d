// The entry a JVM calls when it loads the native library: it plays the platform glue's part.
#include "engine/jni/Jni.h"

#include <jni.h>

#include "Classes/app/NativeStart.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  engine::Jni::setVm(vm);
  nativeStartHook(engine::Jni::env());
  return JNI_VERSION_1_6;
}

// The native start hook: what the platform glue calls once when the app's activity starts.
#pragma once

#include <jni.h>

#include <functional>

/// Writes the start line (debug, tag "main"), connects the engine to the VM behind `env` (when
/// none is set yet) and the preference store's key test to the Java side, reads the packaged
/// settings file "settings.json" under the asset root (unless a settings file was read already),
/// then creates the application object through the factory.
void nativeStartHook(JNIEnv* env);

/// Who creates the application object at start: by default the one AppLifecycle (unless an
/// application is registered already); an empty factory creates nothing (a log line).
void setApplicationFactory(std::function<void()> factory);

/// Back to the default factory (the one AppLifecycle).
void resetApplicationFactory();

// jni_entry.cpp: the native functions the host's Java class calls.
// Holds: JNI_OnLoad (connects the outgoing sender) and the incoming handler
//        Java_net_quillfen_Kestrawin_AndroidNDKHelper_CPPNativeCallHandler, which takes
//        the Java string as UTF-16 (exact for every character) and hands it to the bridge.
// Depends on: jni_bridge.h, java_text.h, bridge/ndk_helper.h.
#include "bridge/ndk_helper.h"
#include "java_text.h"
#include "jni_bridge.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  bridge::attachJavaVM(vm, env);
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_net_quillfen_Kestrawin_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass,
                                                                                        jstring json) {
  if (!json) return;
  jsize length = env->GetStringLength(json);
  const jchar* units = env->GetStringChars(json, nullptr);
  if (!units) return;
  std::string text = bridge::utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
  env->ReleaseStringChars(json, units);
  NDKHelper::HandleIncoming(text);
}

}  // extern "C"

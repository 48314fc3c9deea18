// jni_bridge.h: the bridge's Java side of the JNI boundary.
// Holds: attachJavaVM — remembers the VM and the host class, and makes every outgoing
//        message a call of the host's static "RecieveCppMessage" "(Ljava/lang/String;)V";
//        sendToJava — that call (dropped silently when the class or method is missing).
// Depends on: the JNI headers, bridge/ndk_helper.h.
#pragma once
#include <jni.h>

#include <string>

namespace bridge {

inline constexpr const char* kHostClass = "net/quillfen/Kestrawin/AndroidNDKHelper";

// Call on a thread the VM knows (JNI_OnLoad does): the host class is looked up there,
// because native threads see only the system class loader.
void attachJavaVM(JavaVM* vm, JNIEnv* env);
void sendToJava(const std::string& jsonText);

}  // namespace bridge

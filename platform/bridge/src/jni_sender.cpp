// jni_sender.cpp: outgoing messages through the host's static Java method.
// Holds: the VM, a global reference to the host class and the method id, found once;
//        threads the VM does not know are attached for the call and detached after it.
//        A missing class or method, or an exception thrown by the host, drops the message.
// Depends on: jni_bridge.h, bridge/ndk_helper.h.
#include <mutex>

#include "bridge/ndk_helper.h"
#include "jni_bridge.h"

namespace bridge {
namespace {

std::mutex javaMutex;
JavaVM* javaVM = nullptr;
jclass hostClass = nullptr;
jmethodID receiveMethod = nullptr;

void clearPendingException(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// The host class and its method, looked up on `env`'s thread.
void findHost(JNIEnv* env) {
  if (receiveMethod) return;
  jclass local = env->FindClass(kHostClass);
  clearPendingException(env);
  if (!local) return;
  jmethodID method = env->GetStaticMethodID(local, "RecieveCppMessage", "(Ljava/lang/String;)V");
  clearPendingException(env);
  if (method) {
    hostClass = static_cast<jclass>(env->NewGlobalRef(local));
    receiveMethod = method;
  }
  env->DeleteLocalRef(local);
}

}  // namespace

void attachJavaVM(JavaVM* vm, JNIEnv* env) {
  {
    std::lock_guard lock(javaMutex);
    javaVM = vm;
    findHost(env);
  }
  NDKHelper::setOutgoingReceiver(sendToJava);
}

void sendToJava(const std::string& jsonText) {
  JavaVM* vm;
  {
    std::lock_guard lock(javaMutex);
    vm = javaVM;
  }
  if (!vm) return;
  JNIEnv* env = nullptr;
  bool attachedHere = false;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
    attachedHere = true;
  }
  jclass target = nullptr;
  jmethodID method = nullptr;
  if (env) {
    std::lock_guard lock(javaMutex);
    findHost(env);
    target = hostClass;
    method = receiveMethod;
  }
  // No lock held during the call: the host may answer at once with an incoming call.
  if (method) {
    // The envelope is pure ASCII (non-ASCII is escaped), so modified UTF-8 is exact.
    jstring text = env->NewStringUTF(jsonText.c_str());
    if (text) {
      env->CallStaticVoidMethod(target, method, text);
      env->DeleteLocalRef(text);
    }
    clearPendingException(env);
  }
  if (attachedHere) vm->DetachCurrentThread();
}

}  // namespace bridge

// bridge_probe.cpp: the native half of the JVM round-trip test, standing in for the game.
// Holds: the natives of net.quillfen.Kestrawin.BridgeProbe — prepare (opens a store,
//        registers an "echo" call-back that answers with an "echoed" message carrying the
//        params it got, a banner call-back that must never run, and a call-back on a target
//        that has died), tick (one frame of the main loop) and readers of stored values.
// Depends on: JNI, bridge/ndk_helper.h, the core director and Node, the key-value store.
#include <jni.h>

#include <string>

#include "bridge/ndk_helper.h"
#include "stage/director.h"
#include "stage/node.h"
#include "stage/user_default.h"

namespace {

std::string textOf(JNIEnv* env, jstring text) {
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string copy = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(text, chars);
  return copy;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_net_quillfen_Kestrawin_BridgeProbe_prepare(JNIEnv* env, jclass, jstring storePath) {
  stage::UserDefault::openAt(textOf(env, storePath));
  stage::Node* game = stage::Node::create();
  game->retain();  // lives for the whole test
  NDKHelper::AddSelector("probe", "echo",
                         [](stage::Node*, const BridgeParams* params) { NDKHelper::SendMessageWithParams("echoed", params); },
                         game);
  NDKHelper::AddSelector("bannerSel", "returnFromBanner",
                         [](stage::Node*, const BridgeParams*) { NDKHelper::SendMessageWithParams("unexpected", nullptr); },
                         game);
  stage::Node* gone = stage::Node::create();
  gone->retain();
  NDKHelper::AddSelector("probe", "gone",
                         [](stage::Node*, const BridgeParams*) { NDKHelper::SendMessageWithParams("unexpected", nullptr); },
                         gone);
  gone->release();
  stage::Director::getInstance()->mainLoop(1.0f / 30);  // drains the pool: "gone" dies
}

JNIEXPORT void JNICALL Java_net_quillfen_Kestrawin_BridgeProbe_tick(JNIEnv*, jclass) {
  stage::Director::getInstance()->mainLoop(1.0f / 30);
}

JNIEXPORT jint JNICALL Java_net_quillfen_Kestrawin_BridgeProbe_storedInt(JNIEnv* env, jclass, jstring key) {
  return stage::UserDefault::getInstance()->getIntegerForKey(textOf(env, key).c_str(), -1);
}

JNIEXPORT jboolean JNICALL Java_net_quillfen_Kestrawin_BridgeProbe_storedBool(JNIEnv* env, jclass, jstring key) {
  return stage::UserDefault::getInstance()->getBoolForKey(textOf(env, key).c_str(), false) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

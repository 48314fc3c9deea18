// bridge_fuzz.cpp: messages from the host, as the bridge receives them on the host's
// thread. The call-backs the game registers (with a live target, and without one) are in
// the table; each input is handed to HandleIncoming and one frame runs the call-backs it
// queued. The banner-height report writes to a store of this process.
// Depends on: fuzz_support.h, bridge/ndk_helper.h, stage/headless.h, stage/user_default.h,
//        stage/node.h.
#include "bridge/ndk_helper.h"
#include "fuzz_support.h"
#include "stage/headless.h"
#include "stage/node.h"
#include "stage/user_default.h"

namespace {

stage::Headless* driver = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLogs();
  driver = new stage::Headless();
  stage::UserDefault::openAt(fuzz::scratchDir() + "UserDefault.sqlite");
  NDKHelper::setOutgoingReceiver([](const std::string&) {});
  static stage::Node* target = [] {
    stage::Node* node = stage::Node::create();
    node->retain();
    return node;
  }();
  auto ignore = [](stage::Node*, const BridgeParams* params) {
    if (params)
      for (const auto& [key, value] : *params) FUZZ_CHECK(key.size() + value.size() < (size_t(1) << 30));
  };
  for (const char* name : {"returnFromAD", "onCloseReturn", "returnFromBanner"})
    NDKHelper::AddSelector("fuzz", name, ignore, target);
  NDKHelper::AddSelector("fuzz", "noTarget", ignore, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NDKHelper::HandleIncoming(std::string(reinterpret_cast<const char*>(data), size));
  driver->step();
  return 0;
}

// scenario_fuzz.cpp: the scenario language's parser. Whatever the text, every step it
// accepts asks for no more time or events than the documented bounds, so no scenario can
// wrap a frame count or run for ever.
// Depends on: fuzz_support.h, runner/scenario.h.
#include <algorithm>

#include "fuzz_support.h"
#include "runner/scenario.h"

using namespace kestrawin::scenario;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseResult result = parseScenario(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
  if (!result.ok()) return 0;
  for (const Step& step : result.scenario.steps) {
    FUZZ_CHECK(step.seconds >= 0 && step.seconds <= kMaxWaitSeconds);
    FUZZ_CHECK(step.count >= 0 && step.count <= std::max(kMaxFrames, kMaxTouchEvents));
    if (step.op == Op::Drag || step.op == Op::Rub) FUZZ_CHECK(step.count <= kMaxTouchEvents);
  }
  return 0;
}

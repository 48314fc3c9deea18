// particles_fuzz.cpp: particle files, read and simulated as a scene would run them.
// Each input is a particle file; a system made from it is stepped for a second of frames
// and one long frame, drawn into quads, stopped and restarted. Whatever the file says, a
// system keeps to its documented bounds.
// Depends on: fuzz_support.h, stage/particles.h, stage/file_utils.h, stage/ref.h.
#include "fuzz_support.h"
#include "stage/file_utils.h"
#include "stage/particles.h"
#include "stage/ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLogs();
  stage::FileUtils::getInstance()->setDefaultResourceRootPath(fuzz::scratchDir());
  stage::FileUtils::getInstance()->setWritablePath(fuzz::scratchDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeInput("fuzz.plist", data, size);
  if (stage::ParticleSystem* system = stage::ParticleSystem::create("fuzz.plist")) {
    const stage::ParticleConfig& c = system->getConfig();
    FUZZ_CHECK(c.maxParticles >= 0 && c.maxParticles <= stage::kMaxParticlesBound);
    FUZZ_CHECK(c.emissionRate >= 0 && c.emissionRate <= stage::kMaxEmissionRate);
    for (int frame = 0; frame < 30; ++frame) system->update(1.0f / 30);
    system->update(5);
    FUZZ_CHECK(system->getParticleCount() <= size_t(c.maxParticles));
    system->buildQuads(stage::AffineTransform::IDENTITY);
    system->stopSystem();
    system->update(1);
    system->resetSystem();
    system->update(1.0f / 30);
  }
  stage::AutoreleasePool::current().drain();
  return 0;
}

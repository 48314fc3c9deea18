// application.cpp: the one application object of the process.
// Holds: the instance pointer that Application::getInstance returns.
// Depends on: application.h.
#include "stage/application.h"

namespace stage {
namespace {
Application* instance = nullptr;
}

Application::Application() { instance = this; }

Application::~Application() {
  if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

}  // namespace stage

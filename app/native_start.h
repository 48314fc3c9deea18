// native_start.h: the native entry the host calls once when the library is loaded.
// Holds: nativeStart() — logs the start under the tag "main" and constructs the single
//        GameApplication (returned; the host then drives its life-cycle).
#pragma once
#include "stage/application.h"

stage::Application* nativeStart();

// snap_shot_hand_over.h: where a successful photo of the finished day hands over to.
// Holds: createSnapShotScene — the photo snapshot screen's scene (null only when it
//        cannot be built: the mini-game then goes on, its buttons given back).
// Depends on: the core's Scene (forward-declared).
#pragma once

namespace stage { class Scene; }

stage::Scene* createSnapShotScene();

// snap_shot_hand_over.cpp: the snapshot screen's factory, for the hand-over form of the
// photo. The snapshot screen joins here with its header and `return
// GamePlaySceneSnapShot::createScene();`.
// Depends on: scenes/frame/snap_shot_hand_over.h.
#include "scenes/frame/snap_shot_hand_over.h"

stage::Scene* createSnapShotScene() { return nullptr; }

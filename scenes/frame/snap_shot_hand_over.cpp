// snap_shot_hand_over.cpp: the snapshot screen's factory, for the hand-over form of the
// photo.
// Depends on: scenes/frame/snap_shot_hand_over.h, menus/snap_shot.h.
#include "scenes/frame/snap_shot_hand_over.h"

#include "menus/snap_shot.h"

stage::Scene* createSnapShotScene() { return GamePlaySceneSnapShot::createScene(); }

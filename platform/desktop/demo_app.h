// demo_app.h: a small application that shows the demo scene ("scenes/demo.csb").
// Holds: makeDemoApplication — what the desktop host runs while the game library is
//        not built, and what the runner's tests drive. Its behaviour, for scenarios:
//        - DemoLayer: the demo scene with its "intro" then looping "idle" timeline, the
//          figure "girl" waving, music "sounds/bg.mp3";
//          tap "table/box": lamp on/off (the "sparkle" shown only while it is on), effect
//          "sounds/selection.mp3", setting "demoTaps" + 1;
//          press "sun" and move it over "ground": the ground loses 1 of opacity per move;
//          drag "star" onto "table/box": message "demoDropped", the star flies home;
//          tap "title": opens "market://search?q=pub:Quillfen";
//          host call "demoPing": setting "demoPinged" = true and message "demoPong";
//          back: fades to DemoOtherLayer.
//        - DemoOtherLayer: a blue screen with "bigStar"; back fades to DemoLayer.
// Depends on: stage core, stage assets (scene files), services (audio, settings, host),
//        the bridge.
#pragma once
#include "stage/application.h"

namespace kestrawin {

stage::Application* makeDemoApplication();

}  // namespace kestrawin

// step_guide.h: the steps of every mini-game as a child sees them, one table per scene.
// Holds: GuideStep — one step: the node a child touches (by the scenario runner's name, its
//        path below the scene root), for a drag the node it goes to, the overlapping moves
//        a rub takes, the prompt a four-year-old hears, the first sound the touch gets and
//        the seconds until the next step opens; guideSteps(scene) gives a scene's table
//        in play order (empty for the dress-up game, which has no steps), promptVoice the
//        sound file that speaks a prompt.
//        The frame's hint reads the table; docs/minigames.md is written from it.
// Depends on: nothing but the standard library.
#pragma once
#include <string>
#include <vector>

struct GuideStep {
  const char* touch;             // the node touched (a drag's or rub's tool)
  const char* place = nullptr;   // where a drag goes, or what a rub wears away; null: a tap
  int rubs = 0;                  // overlapping moves that complete a rub; 0: no rub
  const char* prompt = "";       // the words of the hint's voice
  const char* heard = nullptr;   // the first sound the touch gets; null: the click
  float opensNextAfter = 0;      // seconds from the last touch event until the next step opens
};

// A scene's steps in play order; empty for a scene number without steps.
const std::vector<GuideStep>& guideSteps(int sceneNumber);
// "sounds/guide/" + the prompt in lower case, words joined by '-', + ".mp3".
std::string promptVoice(const char* prompt);

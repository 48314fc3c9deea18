// step_guide.h: the steps of every mini-game as a child sees them, one table per scene.
// Holds: GuideStep — one step: the node a child touches (by the scenario runner's name),
//        for a drag the node it goes to, the overlapping moves a rub takes, the prompt a
//        four-year-old hears, the first sound the touch gets and the seconds until the next
//        step opens; GuideTable — a scene's class and its steps in play order;
//        guideTable(scene) and guideSteps(scene) look them up (empty for the dress-up game,
//        which has no steps); promptVoice, the sound file that speaks a prompt.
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

// A scene's table: the class it is for, and its steps in play order.
struct GuideTable {
  const char* className = "";
  std::vector<GuideStep> steps;
};
// The table of a scene number; an empty one for a scene without steps.
const GuideTable& guideTable(int sceneNumber);
const std::vector<GuideStep>& guideSteps(int sceneNumber);
// "sounds/guide/" + the prompt in lower case, words joined by '-', + ".mp3".
std::string promptVoice(const char* prompt);

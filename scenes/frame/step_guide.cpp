// step_guide.cpp: the ten mini-games' step tables, in play order, and the prompts' voices.
// Each row names what a child touches by the scenario runner's names; a scene's openStep
// says which row waits. The seconds are those from the step's last touch event until the
// next row opens (for the last row: until the level-complete popup shows).
// Depends on: scenes/frame/step_guide.h.
#include "scenes/frame/step_guide.h"

#include <cctype>
#include <map>

namespace {

constexpr const char* kClick = nullptr;

const std::vector<GuideStep> kGetUp = {
    {"blanket", nullptr, 0, "Tap the blanket!", kClick, 4.333f},
    {"btns/button0", nullptr, 0, "Tap the toothbrush button!", kClick, 0},
    {"brush", nullptr, 0, "Tap the toothbrush!", kClick, 1},
    {"paste", nullptr, 0, "Tap the toothpaste!", kClick, 3.666f},
    {"brush", "dummy", 141, "Brush her teeth!", kClick, 2.8f},
    {"cup", nullptr, 0, "Tap the cup!", kClick, 7.666f},
    {"btns/button1", "dummy_0", 236, "Comb her hair!", kClick, 5.533f},
    {"knife", nullptr, 0, "Tap the knife!", kClick, 8.8f},
    {"knife", nullptr, 0, "Tap the knife!", kClick, 5.633f},
    {"btns/button2", nullptr, 0, "Tap the salad button!", kClick, 1.3f},
    {"spoon", nullptr, 0, "Tap the spoon!", kClick, 6.066f},
    {"spoon", nullptr, 0, "Tap the spoon!", kClick, 9.5f},
    {"btns/button3", nullptr, 0, "Tap the perfume!", kClick, 9.466f},
    {"btns/button4", nullptr, 0, "Tap the juice button!", kClick, 1.3f},
    {"spoon1", nullptr, 0, "Tap the sugar spoon!", kClick, 3.5f},
    {"glass_0", nullptr, 0, "Tap the glass!", kClick, 8.5f},
};

const std::map<int, const std::vector<GuideStep>*>& tables() {
  static const std::map<int, const std::vector<GuideStep>*> byScene = {
      {1, &kGetUp},
  };
  return byScene;
}

}  // namespace

const std::vector<GuideStep>& guideSteps(int sceneNumber) {
  static const std::vector<GuideStep> none;
  const auto found = tables().find(sceneNumber);
  return found == tables().end() ? none : *found->second;
}

std::string promptVoice(const char* prompt) {
  std::string slug;
  for (const char* c = prompt; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      slug += char(std::tolower(static_cast<unsigned char>(*c)));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return "sounds/guide/" + slug + ".mp3";
}

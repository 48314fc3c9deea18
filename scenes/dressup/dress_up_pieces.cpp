// dress_up_pieces.cpp: the clothes of mini-game 2 — the category table, the body parts
// and image paths, and what a piece does once it is picked: it flies from its icon onto
// the girl, the category's textures change, she says something and shows it off.
// Depends on: scenes/dressup/game_play_scene_dress_up.h, scenes/frame/step_chain.h,
//        stage core (actions, sprite), stage_assets (timelines, particles).
#include <cstdlib>

#include "scenes/dressup/game_play_scene_dress_up.h"
#include "stage/action.h"
#include "stage/particles.h"
#include "stage/sprite.h"
#include "stage/timeline.h"

namespace {
// Turns a picked piece of clothing into a change on the girl. The category number links
// everything: it indexes the table, names the image folder and selects the body parts.
// updateTexture() launches a flying copy with a particle trail, and when the copy arrives its
// action sequence calls dress(), which swaps the textures and starts the voice, the burst and the
// reaction. The body parts themselves do not change until that landing.
constexpr const char* kVoiceFolder = "sounds/dressup/speaking/";
}  // namespace

// The order is fixed: the index is also the button number and the number in the image folder, so
// moving a row gives its clothes another category's images. The order inside a further list
// matters too, as it decides which numbered image each sprite gets.
const std::array<DressCategory, GamePlaySceneDressUp::kCategories>& GamePlaySceneDressUp::categories() {
  static const std::array<DressCategory, kCategories> table{{
      {"shirt", {"leftSleve", "leftSleve1", "rightSleve", "rightSleve1"}, "ani1", false},
      {"pent", {"leftPent", "leftPent1", "rightPent", "rightPent1"}, "ani2", false},
      {"appran", {"appranBck"}, "ani3", false},
      {"cap", {}, "ani4", true},
      {"leftShoes", {"rightShoes"}, "ani5", false},
  }};
  return table;
}

// Each name used in categories() needs an entry here, because bodyPart() returns null for a name
// it cannot find and its callers use the result directly. The paths are relative to the girl;
// lookUpBodyParts() puts "girl/" in front.
const std::vector<std::pair<const char*, const char*>>& GamePlaySceneDressUp::bodyPartPaths() {
  static const std::vector<std::pair<const char*, const char*>> paths{
      {"shirt", "centreBone/shirtBone/shirt"},
      {"pent", "centreBone/pentBone/pent"},
      {"appran", "centreBone/shirtBone/appran"},
      {"cap", "centreBone/faceBone/hairBone/cap"},
      {"leftShoes", "centreBone/leftPentBone/leftPentBone1/leftFootBone/leftShoes"},
      {"leftSleve", "centreBone/leftArmBone/leftSleve"},
      {"leftSleve1", "centreBone/leftArmBone/leftArmBone1/leftSleve1"},
      {"rightSleve", "centreBone/rightArmBone/rightSleve"},
      {"rightSleve1", "centreBone/rightArmBone/rightArmBone1/rightSleve1"},
      {"leftPent", "centreBone/leftPentBone/leftPent"},
      {"leftPent1", "centreBone/leftPentBone/leftPentBone1/leftPent1"},
      {"rightPent", "centreBone/rightPentBone/rightPent"},
      {"rightPent1", "centreBone/rightPentBone/rightPentBone1/rightPent1"},
      {"appranBck", "centreBone/shirtBone/appranBackBone/appranBck"},
      {"rightShoes", "centreBone/rightPentBone/rightPentBone1/rightFootBone/rightShoes"},
  };
  return paths;
}

std::string GamePlaySceneDressUp::categoryPath(int category) { return "dressup/item_" + std::to_string(category) + "/"; }

// Item 4 of category 0 gives "dressup/item_0/4/0.png", while item 4 of the flat category 3 gives
// "dressup/item_3/4.png".
std::string GamePlaySceneDressUp::mainImage(int category, int item) {
  const std::string path = categoryPath(category) + std::to_string(item);
  return categories()[category].flatPath ? path + ".png" : path + "/0.png";
}

std::string GamePlaySceneDressUp::iconImage(int category, int item) {
  return categoryPath(category) + "small/" + std::to_string(item) + ".png";
}

// Image 0 belongs to the target, hence the + 1: category 0, item 4, index 2 (rightSleve) gives
// "dressup/item_0/4/3.png".
std::string GamePlaySceneDressUp::furtherImage(int category, int item, size_t index) {
  return categoryPath(category) + std::to_string(item) + "/" + std::to_string(index + 1) + ".png";
}

// The copy flies in the layer's space, so it lands on the girl in a squashed layer too.
void GamePlaySceneDressUp::updateTexture(int category, const std::string& path, stage::Node* icon,
                                         stage::Sprite* target, int item) {
  using namespace stage;
  const Vec2 from = convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
  const Vec2 to = convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));

  Sprite* piece = Sprite::create(path);
  // An empty sprite stands in when the image cannot be loaded, so the flight still runs and
  // dress() is still reached.
  if (!piece) piece = Sprite::create();
  piece->setPosition(from);
  piece->setScale(kFlightStartScale);
  addChild(piece, kFlyingZ);

  ParticleSystem* trail = getMoveParticle();
  trail->setPosition(from);
  trail->resetSystem();
  // The trail takes the same time to the same point as the piece, then stops emitting.
  trail->runAction(Sequence::create(MoveTo::create(kFlightSeconds, to),
                                    CallFuncN::create([](Node* node) { static_cast<ParticleSystem*>(node)->stopSystem(); })));

  // Moving and scaling run side by side, so both end at landing. The callback holds its own copy
  // of path, since the string pickItem() passes is a temporary that is gone before the flight
  // ends.
  piece->runAction(Sequence::create(
      EaseCubicInOut(Spawn::create(MoveTo::create(kFlightSeconds, to), ScaleTo::create(kFlightSeconds, kFlightEndScale))),
      CallFunc::create([this, category, path, target, item] { dress(category, path, target, item); }),
      RemoveSelf::create()));
}

void GamePlaySceneDressUp::dress(int category, const std::string& path, stage::Sprite* target, int item) {
  const DressCategory& c = categories()[category];
  target->setVisible(true);
  playEffect(kVoiceFolder + std::to_string(lrand48() % kVoices) + ".mp3", false);
  target->setTexture(path);
  // A category with an empty further list, such as the cap, skips this loop and changes only its
  // target.
  for (size_t i = 0; i < c.further.size(); ++i) bodyPart(c.further[i])->setTexture(furtherImage(category, item, i));
  getPieceBurst()->resetSystem();
  girlTimeline_->play(c.reaction, false);
  // Runs on the layer, not on the flying piece, which is removed right after dress() returns and
  // could not carry the 3.33 s wait.
  StepChain()
      .wait(kReactionSeconds).then(loop(girlTimeline_, "breathing")).then(sound(kCompletionSound)).then(burst())
      .runOn(this);
}

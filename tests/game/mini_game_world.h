// mini_game_world.h: what the mini-games' tests share.
// Holds: MiniGameWorld, a GameWorld that knows the running mini-game — nodes of its scene
//        file by path (not the topmost of the whole screen: the exit dialog and the popup
//        have names of their own), their centres and opacities, rubbing a target as the
//        scenario runner's rub does, playing a table of steps with their chains (and what
//        the child hears first at each), how often an effect was played, whether a
//        timeline is playing a named animation; and
//        AnimationFit with expectAnimationsFit, the check that every animation a chain
//        plays exists in its scene file and lasts as long as the chain waits for it.
// Usage: class SpaTest : public MiniGameWorld {};  game_ = runningLayerAs<GamePlaySceneSpa>();
// Depends on: game_fixture.h, scenes/frame/mini_game_frame.h, stage (headless, scene files).
#pragma once
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "scenes/frame/mini_game_frame.h"
#include "stage/headless.h"
#include "stage/scene_file.h"

class MiniGameWorld : public GameWorld {
 protected:
  // A node of the running mini-game's scene file by its path of child names.
  stage::Node* node(const std::string& path) const {
    stage::Node* found = game_ ? game_->getSceneRoot() : nullptr;
    for (size_t begin = 0; found;) {
      const size_t slash = path.find('/', begin);
      found = found->getChildByName(path.substr(begin, slash == std::string::npos ? slash : slash - begin));
      if (slash == std::string::npos) break;
      begin = slash + 1;
    }
    return found;
  }
  stage::Vec2 centre(const std::string& path) const { return stage::Headless::centreOf(node(path)); }
  int opacity(const std::string& path) const { return node(path)->getOpacity(); }

  // `moves` move events on `target`'s centre, one point right and left of it in turn.
  void rubOn(const std::string& target, int moves) {
    const stage::Vec2 c = centre(target);
    for (int i = 0; i < moves; ++i) touchMove(i % 2 ? stage::Vec2(c.x - 1, c.y) : stage::Vec2(c.x + 1, c.y));
  }

  // Plays steps[0 .. count) with `play`, each followed by its whole chain: the step's
  // `chainSeconds` and a little more.
  template <class Step, class Play>
  void playChains(const Step* steps, int count, Play play) {
    for (int i = 0; i < count; ++i) {
      play(steps[i]);
      advance(steps[i].chainSeconds + 0.1f);
    }
  }

  // Plays steps[0 .. count) as playChains does and gives, for each, what the child heard
  // first: the first effect played from the step's first touch event to its last ("" when
  // none). A step taken plays its click (or its own sound) as the finger goes down.
  template <class Step, class Play>
  std::vector<std::string> firstSoundsOfSteps(const Step* steps, int count, Play play) {
    std::vector<std::string> heard;
    playChains(steps, count, [&](const Step& step) {
      const size_t before = audioCalls.size();
      play(step);
      heard.push_back(firstEffectSince(before));
    });
    return heard;
  }
  // Each step is heard first as the click, or as its own sound where `ownSound` names one
  // (by step index).
  static void expectClickOrOwnSound(const std::vector<std::string>& heard, const std::map<int, std::string>& ownSound) {
    for (size_t i = 0; i < heard.size(); ++i) {
      const auto own = ownSound.find(int(i));
      EXPECT_EQ(heard[i], own == ownSound.end() ? MiniGameFrame::kSelectionSound : own->second) << "step " << i;
    }
  }
  std::string firstEffectSince(size_t since) const {
    for (size_t i = since; i < audioCalls.size(); ++i) {
      if (audioCalls[i].kind == stage::AudioCall::Kind::PlayEffect) return audioCalls[i].path;
    }
    return "";
  }

  // Whether `timeline` is playing (once or looping) within the frames of `animation`.
  static bool playing(const stage::Timeline* timeline, const std::string& animation) {
    for (const stage::TimelineRange& range : timeline->getData().animations) {
      if (range.name != animation) continue;
      const int frame = timeline->getCurrentFrame();
      return timeline->isPlaying() && frame >= range.start && frame <= range.end;
    }
    return false;
  }

  size_t timesPlayed(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audioCallsOf(stage::AudioCall::Kind::PlayEffect)) n += call.path == path;
    return n;
  }

  MiniGameFrame* game_ = nullptr;  // the running mini-game, set by the test
};

// An animation of a scene file and the seconds the chain that plays it allows.
struct AnimationFit {
  static constexpr float kAny = std::numeric_limits<float>::infinity();
  const char* file;
  const char* animation;
  float atLeast, atMost;
};

template <size_t N>
void expectAnimationsFit(const AnimationFit (&fits)[N]) {
  for (const AnimationFit& fit : fits) {
    SCOPED_TRACE(std::string(fit.file) + " " + fit.animation);
    stage::Timeline* timeline = stage::SceneFile::loadTimeline(fit.file);
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->hasAnimation(fit.animation));
    const float seconds = timeline->getAnimationDuration(fit.animation);
    EXPECT_GE(seconds + 1e-3f, fit.atLeast);
    EXPECT_LE(seconds, fit.atMost + 1e-3f);
  }
}

// package_wait.cpp: the wait for a screen's packages behind the loading overlay.
// Depends on: framework/package_wait.h, ads/load_ad.h, framework/game_log.h, stage/host.h,
//        stage core (sprite, draw, action, event, director).
#include "framework/package_wait.h"

#include <algorithm>
#include <memory>

#include "ads/load_ad.h"
#include "framework/game_log.h"
#include "stage/action.h"
#include "stage/director.h"
#include "stage/draw.h"
#include "stage/event.h"
#include "stage/host.h"
#include "stage/sprite.h"

namespace {

constexpr int kWaitZ = 10000;        // above everything of the leaving screen
constexpr float kPollSeconds = 0.1f;  // how often the package is asked after
constexpr const char* kShowKey = "showWhenPresent";

}  // namespace

std::vector<std::string> levelMapPackages() { return {"menus"}; }

std::vector<std::string> scenePackages(int sceneNumber) { return {"shared", "scene" + std::to_string(sceneNumber)}; }

float packagesProgress(const std::vector<std::string>& packages) {
  float least = 1.0f;
  for (const std::string& name : packages) {
    const float progress = stage::host::packageProgress(name);
    if (progress < 0) return -1.0f;
    least = std::min(least, progress);
  }
  return least;
}

void handOverWhenPresent(stage::Node* screen, int sceneNumber, std::function<void()> handOver) {
  handOverWhenPresent(screen, scenePackages(sceneNumber), std::move(handOver));
}

void handOverWhenPresent(stage::Node* screen, const std::vector<std::string>& packages, std::function<void()> handOver) {
  if (!screen || packagesProgress(packages) >= 1.0f) {
    handOver();
    return;
  }
  gameLog("waiting for the package %s behind the loading overlay", packages.back().c_str());
  const LoadingOverlay built = addLoadingOverlay(screen, kWaitZ);
  stage::ProgressTimer* bar = built.bar;
  stage::Node* overlay = built.overlay;
  // The overlay's own action asks each tick; when the files are there it hands over once
  // (the overlay goes with the leaving screen).
  auto done = std::make_shared<bool>(false);
  overlay->runAction(stage::RepeatForever::create(stage::Sequence::create(
      stage::DelayTime::create(kPollSeconds), stage::CallFunc::create([packages, bar, done, handOver] {
        if (*done) return;
        const float progress = packagesProgress(packages);
        if (progress >= 0) bar->setPercentage(progress * 100.0f);
        if (progress < 1.0f) return;
        *done = true;
        gameLog("the package %s is there: the hand-over goes on", packages.back().c_str());
        handOver();
      }))));
}

void showWhenPresent(stage::Node* node, const std::vector<std::string>& packages) {
  const bool there = packagesProgress(packages) >= 1.0f;
  node->setVisible(there);
  if (there) return;
  node->schedule(
      [node, packages](float) {
        if (packagesProgress(packages) < 1.0f) return;
        node->setVisible(true);
        node->unschedule(kShowKey);
      },
      kPollSeconds, kShowKey);
}

// package_wait.h: a screen is handed over to only once its files are all there.
// Holds: the packages a screen needs, as tools/web_packages.py names them — the level map
//        and what the menus open beyond the main menu ("menus"), a mini-game N ("shared",
//        what every mini-game needs, and "sceneN"); packagesProgress (the least of theirs);
//        and handOverWhenPresent: at once when the host says they are there (always on the
//        desktop), else behind the game's loading overlay, its bar following the download,
//        until they are; a failed download keeps the overlay up while the page offers its
//        retry; showWhenPresent: a node hidden until its packages are there.
// Depends on: stage/host.h (packageProgress), ads/load_ad.h (the overlay's pictures),
//        stage core (sprite, draw, actions, event).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stage {
class Node;
}

std::vector<std::string> levelMapPackages();
std::vector<std::string> scenePackages(int sceneNumber);
// The least of the packages' progress (stage::host::packageProgress); -1 if one failed.
float packagesProgress(const std::vector<std::string>& packages);
void handOverWhenPresent(stage::Node* screen, const std::vector<std::string>& packages, std::function<void()> handOver);
// The same for mini-game N.
void handOverWhenPresent(stage::Node* screen, int sceneNumber, std::function<void()> handOver);
// Shows `node` at once when the packages are there, else hides it until they are (a
// button whose panel needs them).
void showWhenPresent(stage::Node* node, const std::vector<std::string>& packages);

// package_wait.h: a mini-game is handed over to only once its files are all there.
// Holds: scenePackageName (the package of mini-game N, "sceneN", as tools/web_packages.py
//        names it), scenePackagesProgress (that one and "shared", what every mini-game
//        needs) and handOverWhenPresent: at once when the host says both are
//        there (always on the desktop), else behind the game's loading overlay, its bar
//        following the download, until it is; a failed download keeps the overlay up while
//        the page offers its retry.
// Depends on: stage/host.h (packageProgress), ads/load_ad.h (the overlay's pictures),
//        stage core (sprite, draw, actions, event).
#pragma once
#include <functional>
#include <string>

namespace stage {
class Node;
}

std::string scenePackageName(int sceneNumber);
// The least of the two packages' progress (stage::host::packageProgress); -1 if one failed.
float scenePackagesProgress(int sceneNumber);
void handOverWhenPresent(stage::Node* screen, int sceneNumber, std::function<void()> handOver);

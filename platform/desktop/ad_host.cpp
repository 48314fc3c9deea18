// ad_host.cpp: the desktop host's answers to ad requests.
// Depends on: ad_host.h.
#include "ad_host.h"

namespace kestrawin {

namespace {

std::string call(const char* name) { return std::string(R"({"calling_method_name":")") + name + "\"}"; }

}  // namespace

const char* adAnswersName(AdAnswers answers) { return answers == AdAnswers::Empty ? "empty" : "silent"; }

std::optional<AdAnswers> adAnswersNamed(const std::string& name) {
  if (name == "empty") return AdAnswers::Empty;
  if (name == "silent") return AdAnswers::Silent;
  return std::nullopt;
}

std::string adAnswerTo(AdAnswers answers, const std::string& messageName) {
  if (answers == AdAnswers::Silent) return "";
  // Asked to show the interstitial: there is none, so it is closed at once.
  if (messageName == "loadAdMobInterstitial") return call("onCloseReturn");
  // Asked for a banner: the answer carries no height, so no screen makes room for one.
  if (messageName == "loadAdMobBanner") return call("returnFromBanner");
  return "";
}

}  // namespace kestrawin

// ad_host.h: how the desktop host answers the game's ad requests. The desktop has no ad
//        network: playing, it answers as a host with nothing to show (the interstitial
//        closed at once, no banner), so the loading overlay goes as soon as the game asks
//        to show the interstitial; scenarios keep a host that never answers unless they
//        ask for the other one, so their timings are the game's own.
// Holds: AdAnswers, its names, and adAnswerTo (the incoming call that answers an outgoing
//        message, if any).
// Depends on: the standard library only.
#pragma once
#include <optional>
#include <string>

namespace kestrawin {

enum class AdAnswers {
  Empty,   // "empty": a host with no ads to show
  Silent,  // "silent": a host that never answers
};

const char* adAnswersName(AdAnswers answers);
std::optional<AdAnswers> adAnswersNamed(const std::string& name);

// The host call text that answers the message `messageName` (its "calling_method_name"),
// or "" when the host stays silent.
std::string adAnswerTo(AdAnswers answers, const std::string& messageName);

}  // namespace kestrawin

// The types of the ad mediator's events on the bus's plain side, relayed from the ad provider.
#pragma once

#include <string_view>

namespace services::ads {

struct AdMediatorEvent {
    static constexpr std::string_view AD_CLICKED = "AdMediatorEvent.AdClicked";
    static constexpr std::string_view AD_FAILED = "AdMediatorEvent.AdFailed";
    static constexpr std::string_view AD_STOPPED = "AdMediatorEvent.AdStopped";
    static constexpr std::string_view REWARD_CONFIRMED = "AdMediatorEvent.RewardConfirmed";
    static constexpr std::string_view AD_STARTED = "AdMediatorEvent.AdStarted";
    static constexpr std::string_view READY = "AdMediatorEvent.Ready";
};

}  // namespace services::ads

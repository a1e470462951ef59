// A notification of the ad-mediation extension re-sent by the ad provider: its type, channel and tag.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::ads {

/// Ad types: 1 the interstitial channel, any other value the incentivized one.
struct HeyzapConstants {
    // The one value the provider compares against when it picks a channel.
    static constexpr int AD_TYPE_INTERSTITIAL = 1;
    // Also stamped on the events relayed from the incentivized channel, so listeners can test for
    // it.
    static constexpr int AD_TYPE_INCENTIVIZED = 2;
};

// Joins a notification type with the ad type of the channel it came from. Both channels are
// relayed under the same type strings, so adType() is what tells them apart:
// "event.heyzap.didHide" carries 1 from the interstitial channel and 2 from the incentivized one.
class HeyzapAdEvent : public platform::events::Event {
public:
    // The provider builds its types at run time from a prefix and the notification kind, not from
    // these constants. Both spellings must stay equal, or a listener using a constant hears
    // nothing.
    static constexpr std::string_view EVENT_DID_CLICK = "event.heyzap.didClick";
    static constexpr std::string_view EVENT_DID_FAIL = "event.heyzap.didFail";
    static constexpr std::string_view EVENT_DID_HIDE = "event.heyzap.didHide";
    static constexpr std::string_view EVENT_DID_SHOW = "event.heyzap.didShow";
    static constexpr std::string_view EVENT_FETCH_FAILED = "event.heyzap.fetchFailed";
    static constexpr std::string_view EVENT_IS_AVAILABLE = "event.heyzap.isAvailable";
    static constexpr std::string_view EVENT_IS_COMPLETED = "event.heyzap.isCompleted";
    static constexpr std::string_view EVENT_IS_INCOMPLETED = "event.heyzap.isIncompleted";
    static constexpr std::string_view EVENT_ON_AUDIO_FINISHED = "event.heyzap.onAudioFinished";
    static constexpr std::string_view EVENT_ON_AUDIO_STARTED = "event.heyzap.onAudioStarted";
    static constexpr std::string_view EVENT_ON_ERROR = "event.heyzap.onError";
    static constexpr std::string_view EVENT_ON_LOADED = "event.heyzap.onLoaded";

    /// The twelve types in declared order.
    static constexpr std::array<std::string_view, 12> ALL_TYPES = {
        EVENT_DID_CLICK,         EVENT_DID_FAIL,         EVENT_DID_HIDE,     EVENT_DID_SHOW,
        EVENT_FETCH_FAILED,      EVENT_IS_AVAILABLE,     EVENT_IS_COMPLETED, EVENT_IS_INCOMPLETED,
        EVENT_ON_AUDIO_FINISHED, EVENT_ON_AUDIO_STARTED, EVENT_ON_ERROR,     EVENT_ON_LOADED};

    // The tag comes before the two flags here, whereas AdMediatorEvent takes its message after
    // them.
    HeyzapAdEvent(std::string type, int adType, std::optional<std::string> tag = std::nullopt, bool bubbles = false,
                  bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), adType_(adType), tag_(std::move(tag)) {}

    [[nodiscard]] int adType() const noexcept { return adType_; }
    [[nodiscard]] const std::optional<std::string>& tag() const noexcept { return tag_; }

    // Follows the constructor's order; swapping the two flags would still compile, since both are
    // bool.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override {
        return std::make_shared<HeyzapAdEvent>(type(), adType_, tag_, bubbles(), cancelable());
    }

private:
    int adType_;
    // Empty when the notification had no tag or was not an ad-mediation event.
    std::optional<std::string> tag_;
};

}  // namespace services::ads

// The device's ad-mediation service: started once with the publisher key, then two channels (interstitial and
// incentivized) that fetch, tell and show ads. Every outcome is a notification on its channel, sent as a runtime
// event on the main loop, never inside the call. Owned by the runtime's extension set; its channels live as long.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::ext::ads {

/// A notification of a channel: one of the twelve kinds, with the tag (placement) it concerns.
class AdMediationEvent : public events::Event {
public:
    AdMediationEvent(std::string type, std::optional<std::string> tag)
        : events::Event(std::move(type)), tag_(std::move(tag)) {}
    /// The text sent with the notification; none when the call had no tag.
    [[nodiscard]] const std::optional<std::string>& tag() const { return tag_; }
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override {
        return std::make_shared<AdMediationEvent>(type(), tag_);
    }

private:
    std::optional<std::string> tag_;
};

/// One channel; its notifications are sent on it.
class IAdChannel : public events::EventDispatcher {
public:
    static constexpr std::string_view DID_CLICK = "didClick";
    static constexpr std::string_view DID_FAIL = "didFail";
    static constexpr std::string_view DID_HIDE = "didHide";
    static constexpr std::string_view DID_SHOW = "didShow";
    static constexpr std::string_view FETCH_FAILED = "fetchFailed";
    static constexpr std::string_view IS_AVAILABLE = "isAvailable";
    static constexpr std::string_view IS_COMPLETED = "isCompleted";
    static constexpr std::string_view IS_INCOMPLETED = "isIncompleted";
    static constexpr std::string_view ON_AUDIO_FINISHED = "onAudioFinished";
    static constexpr std::string_view ON_AUDIO_STARTED = "onAudioStarted";
    static constexpr std::string_view ON_ERROR = "onError";
    static constexpr std::string_view ON_LOADED = "onLoaded";

    /// The twelve notification kinds above, in that order.
    static constexpr std::string_view kNotifications[] = {
        DID_CLICK,    DID_FAIL,       DID_HIDE,          DID_SHOW,         FETCH_FAILED, IS_AVAILABLE,
        IS_COMPLETED, IS_INCOMPLETED, ON_AUDIO_FINISHED, ON_AUDIO_STARTED, ON_ERROR,     ON_LOADED};

    ~IAdChannel() override = default;

    /// Asks for an ad; ON_LOADED and IS_AVAILABLE, or FETCH_FAILED, follow.
    virtual void fetch(const std::optional<std::string>& tag = std::nullopt) = 0;
    /// Whether a fetched ad for the tag is ready, answered at once.
    [[nodiscard]] virtual bool isAvailable(const std::optional<std::string>& tag = std::nullopt) const = 0;
    /// Shows the ready ad: DID_SHOW ... DID_HIDE follow, or DID_FAIL when none is ready.
    virtual void show(const std::optional<std::string>& tag = std::nullopt) = 0;
};

/// The rewarded channel: also IS_COMPLETED or IS_INCOMPLETED before DID_HIDE.
class IIncentivizedAdChannel : public IAdChannel {
public:
    virtual void setUserIdentifier(const std::string& id) = 0;
};

class IAdMediationExtension {
public:
    /// Start flag: none (the service fetches by itself after start and after each shown ad).
    static constexpr int kFlagNone = 0;
    /// Start flag: automatic fetching off.
    static constexpr int kFlagDisableAutoFetch = 1;

    virtual ~IAdMediationExtension() = default;

    /// Whether the service works here; an unsupported one answers every availability false.
    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Starts the service with the publisher key (a secret: never logged); only the first call counts.
    virtual void start(const std::string& publisherKey, int flags) = 0;
    [[nodiscard]] virtual IAdChannel& interstitial() = 0;
    [[nodiscard]] virtual IIncentivizedAdChannel& incentivized() = 0;
};

}  // namespace platform::ext::ads

// The popup shown while the social login and the score sync run; it closes itself when they end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace services::social {
class IFacebookManager;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::friends {

/// Opened by the flow under "FacebookDataSyncPopup" as the social login starts; closed by the flow on its
/// "popupDisappearComplete". Owns its frame, texts and BACK until destroy() or dispose(); after either, or once it
/// starts closing, no delayed close, fade or listener of it runs. Holds the context's social-network manager (may
/// be absent) only while listening. The locator must outlive it.
///
/// - the manager's "facebookmanagerevent.fbDialogFailed" / "facebookmanagerevent.loggedInFbFailed", the bus's
///   "leaderboard_communicator_failed" and "leaderboard_score_sync_failed": the failure text, closing 3 s later;
/// - "leaderboard_communicator_is_ready": closing 7 s later;
/// - "leaderboard_score_sync_completed": "queueGameFlowEvent" {event: "openLevelSelectPanel"} on the bus, closing now.
class FacebookDataSyncPopup : public GamePopup {
public:
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_message_rate";
    static constexpr std::string_view HEADER_MOVIE = "popup_rate_header";
    static constexpr double FRAME_STRETCH = 1.15;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFB8B;
    static constexpr double FONT_SIZE = 30;
    static constexpr double FAILURE_CLOSE_DELAY = 3;
    static constexpr double READY_CLOSE_DELAY = 7;

    FacebookDataSyncPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~FacebookDataSyncPopup() override;

    /// The base's appear, then header, message and BACK faded in.
    void appear() override;
    /// Once only: every delayed close and listener dropped, no touches, the texts and BACK faded out, then the
    /// base's disappear when the message's fade ends.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] bool isClosing() const { return closing_; }
    [[nodiscard]] bool isFailureShown() const { return failureShown_; }
    /// Whether a delayed close waits.
    [[nodiscard]] bool isClosePending() const;
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& header() const { return header_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& message() const { return message_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& backButton() const { return backButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    void buildElements() override;

private:
    void listen();
    void showErrorMessage();
    void onReady();
    void onSyncCompleted();
    void closeLater(double seconds, platform::tween::TweenHandle& timer);
    [[nodiscard]] std::string text(std::string_view key) const;
    void stopListening();
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<services::social::IFacebookManager> facebook_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> header_;
    std::shared_ptr<core::ui::text::VelTextField> message_;
    std::shared_ptr<widgets::ButtonWithIconAndText> backButton_;
    platform::tween::TweenHandle failureClose_;
    platform::tween::TweenHandle readyClose_;
    platform::events::SubscriptionSet listeners_;
    bool failureShown_ = false;
    bool closing_ = false;
};

}  // namespace puzzle::screens::friends

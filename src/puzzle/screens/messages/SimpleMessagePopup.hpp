// The popup that tells the player about a game-services sign-in: a title and a message chosen by a message type,
// and CONTINUE.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::messages {

/// Opened by the flow under "simpleMessagePopup" with {messageType}; closed by the flow on its
/// "popupDisappearComplete". Owns its frame, texts and button until destroy() or dispose(); after either no fade
/// or listener of it runs. The locator must outlive it.
class SimpleMessagePopup : public GamePopup {
public:
    static constexpr std::string_view GC_AUTH_FAILED = "gcAuthFailed";
    static constexpr std::string_view GC_USER_AUTH_ATTEMPT = "gcUserAuthAttempt";
    static constexpr std::string_view GAME_SERVICE_TAG = "GAME_SERVICE";
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_complete_base";
    static constexpr std::string_view HEADER_MOVIE = "popup_complete_header";
    static constexpr std::uint32_t TITLE_COLOR = 0xFFFB8B;
    static constexpr std::uint32_t MESSAGE_COLOR = 0xFFFFFF;
    static constexpr double FONT_SIZE = 20;
    /// The message's fade in, after the base's appear started.
    static constexpr double MESSAGE_IN_DELAY = 0.5;
    static constexpr double MESSAGE_IN_SECONDS = 0.2;

    SimpleMessagePopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~SimpleMessagePopup() override;

    /// Title and message of that type, in place ("gcUserAuthAttempt", "gcAuthFailed"; any other: both empty).
    void setMessageType(std::string_view messageType);
    [[nodiscard]] const std::string& messageType() const { return messageType_; }

    /// The base's appear, then the message's fade in.
    void appear() override;
    /// Once only; no touches from now.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] bool isClosing() const { return closing_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& message() const { return message_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& continueButton() const {
        return continueButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    void buildElements() override;

private:
    [[nodiscard]] std::string text(std::string_view key) const;
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> title_;
    std::shared_ptr<core::ui::text::VelTextField> message_;
    std::shared_ptr<widgets::ButtonWithIconAndText> continueButton_;
    platform::events::SubscriptionSet listeners_;
    std::string messageType_;
    bool closing_ = false;
    bool released_ = false;
};

}  // namespace puzzle::screens::messages

// The popup of a daily-challenge game that names the day being played and its goal, closed by CONTINUE.
#pragma once

#include <memory>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::daily {

/// Opened by the flow under "ChallengeObejctivePopup" with data {gameContext}; closed by the flow on its
/// "popupDisappearComplete", which follows 0.4 s after the last disappear() (CONTINUE or the back key). Takes
/// touches from the moment it opens. Owns its frame, texts and button until destroy() or dispose(); after either
/// no fade or listener of it runs. The locator must outlive it.
class ChallengeObjectivePopup : public GamePopup {
public:
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view BACKING_MOVIE = "popup_flight_intro";
    static constexpr std::string_view HEADER_MOVIE = "popup_flight_popup_header";
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double DATE_IN_AT = 0.4;
    static constexpr double GOAL_IN_AT = 0.5;
    static constexpr double CONTINUE_IN_AT = 0.6;
    static constexpr double CONTINUE_OUT_AT = 0;
    static constexpr double GOAL_OUT_AT = 0.1;
    static constexpr double DATE_OUT_AT = 0.2;

    ChallengeObjectivePopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~ChallengeObjectivePopup() override;

    /// The base's show (sound, scrim, frame "intro"), the goal text and CONTINUE faded in.
    void appear() override;
    /// CONTINUE, the goal text and the date faded out, and the base's hide; again while hiding starts over.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerLabel() const { return headerLabel_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& messageText() const { return messageText_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& confirmButton() const {
        return confirmButton_;
    }

protected:
    void buildElements() override;

private:
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double delay);
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> headerLabel_;
    std::shared_ptr<core::ui::text::VelTextField> messageText_;
    std::shared_ptr<widgets::ButtonWithIconAndText> confirmButton_;
    platform::events::SubscriptionSet listeners_;
    bool released_ = false;
};

}  // namespace puzzle::screens::daily

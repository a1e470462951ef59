// The button under the grid on daily levels: an animated backing with the label "Goal"; a release within its
// bounds plays "ButtonClick" and asks the flow to open the daily objective popup.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/events/Subscription.hpp"
#include "platform/geom/Point.hpp"
#include "puzzle/hud/HudPart.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class TouchEvent;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
struct ScreenGeometry;
}

namespace puzzle::hud {

/// Owns its backing movie and label (its children) until destroy(); shares the bus and the screen geometry it
/// takes from the locator. A backing movie the library lacks leaves the backing out; the label stays.
class ChallengeObjectiveButton : public HudPart {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view BACKING = "btn_flight_info";
    static constexpr std::string_view LABEL_KEY = "dailyChallenge_objectiveButton";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";

    /// The backing's movie is drawn three times its shown size.
    static constexpr double kBackingScale = 0.33;
    /// Without a backing the label keeps a box of this size.
    static constexpr double kBackingWidth = 208;
    static constexpr double kBackingHeight = 44;
    static constexpr double kLabelShare = 0.8;
    static constexpr double kLabelFontSize = 26;
    static constexpr double kPressedScale = 0.9;
    static constexpr double kFadeInSeconds = 0.1;
    static constexpr double kLabelFadeInSeconds = 0.5;
    static constexpr double kLabelFadeInDelay = 0.7;
    static constexpr double kLabelFadeOutSeconds = 0.3;
    static constexpr double kLabelFadeOutDelay = 0.5;

    explicit ChallengeObjectiveButton(const locator::CommonManagers& managers);
    ~ChallengeObjectiveButton() override;

    /// Builds the backing (playing "normal") and the transparent label, and listens to touches.
    void initialize();
    /// Label colour `uiColor` (`uiColorLight` is not used); transparent at once, appear() after `delay` s.
    void onStartNewGame(std::uint32_t uiColor, std::uint32_t uiColorLight, double delay);
    void appear();
    /// The button's own opacity stays.
    void disappear();
    /// Cancels a pending appear, takes the backing off the animation clock, releases the label and itself.
    void destroy();
    void dispose() override;

    /// Whether a point in stage pixels lies within the button's bounds, edges included.
    [[nodiscard]] bool isWithinBounds(platform::geom::Point stagePoint) const;
    /// Null when the library lacks the movie.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& backingArmature() const {
        return backingArmature_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& textfield() const { return textfield_; }

private:
    void onTouch(platform::display::TouchEvent& event);
    void playBacking(std::string_view animation);
    [[nodiscard]] double contentScaleFactor() const;

    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;
    std::shared_ptr<platform::skeleton::Armature> backingArmature_;
    std::shared_ptr<core::ui::text::VelTextField> textfield_;
    platform::events::Subscription touchListener_;
};

}  // namespace puzzle::hud

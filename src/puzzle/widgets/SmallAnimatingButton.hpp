// The base of the small 42 x 42 icon buttons: a "dbFrames" movie under an invisible hit square, the pressed look,
// the enabled fade, the tinted delayed appear and the close animation; each button names its movie and its click.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/geom/Point.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace platform::display {
class Image;
class TouchEvent;
}  // namespace platform::display
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::widgets {

/// Owns its movie and hit square (its children) until dispose(); shares the services it takes from the locator
/// at construction, so the locator need not outlive it. After dispose() no delayed appear, fade or touch runs.
/// A missing movie or hit texture leaves that piece out (logged once by the game services).
class SmallAnimatingButton : public platform::display::Sprite {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view HIT_TEXTURE = "whiteSquare32";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr double BUTTON_SIZE = 42;
    static constexpr double PRESSED_SCALE = 0.9;
    static constexpr double DISABLED_ALPHA = 0.3;
    static constexpr double ENABLED_FADE_SECONDS = 0.25;

    explicit SmallAnimatingButton(const locator::CommonManagers& managers);
    ~SmallAnimatingButton() override;

    /// The movie of "dbFrames" the button shows; empty in the base.
    [[nodiscard]] virtual std::string_view armatureName() const { return {}; }

    /// Builds the movie at 42 x 42, the hit square above it, enables the button and listens to touches on the
    /// square. Once, before the button is shown.
    void initialize();
    /// Alpha 0, every image of the movie tinted with `color` (0xRRGGBB), then appear() after `delay` seconds.
    void onStartNewGame(std::uint32_t color, double delay);
    /// Alpha 1, plays "intro" and calls onAppearComplete() at the movie's next completion.
    void appear();
    /// Plays "close"; alpha, enabled state and touchability stay.
    void disappear();
    /// Stores the flag and fades the movie to 1 or 0.3 over 0.25 s.
    virtual void setIsEnabled(bool isEnabled);
    [[nodiscard]] bool isEnabled() const { return isEnabled_; }
    /// A press the button accepted is held.
    [[nodiscard]] bool isInputDown() const { return isInputDown_; }
    /// Whether a delayed appear is pending.
    [[nodiscard]] bool isAppearPending() const;
    /// Whether appear() waits for the movie's completion.
    [[nodiscard]] bool isWaitingForAppear() const { return waitingForAppear_; }

    /// Whether a point in stage pixels lies over the button: the rectangle centred on its origin on the stage,
    /// half its displayed size (current scale included) times the content scale factor each way.
    [[nodiscard]] bool isOverButton(platform::geom::Point stagePoint) const;

    /// Cancels the pending appear and the fade, stops listening, releases the movie, then the display object.
    void dispose() override;

    /// Null before initialize() or when the library has no such movie.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& armature() const { return armature_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& armatureSprite() const { return armatureSprite_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& buttonListenerImage() const {
        return buttonListenerImage_;
    }

protected:
    /// Stops waiting for the movie's completion.
    virtual void onAppearComplete();
    /// Plays "ButtonClick"; members call it first, then act.
    virtual void onButtonClicked();
    /// Plays an animation of the movie; false without a movie or such an animation.
    bool playAnimation(std::string_view name);

    [[nodiscard]] const std::shared_ptr<core::eventbus::IVelEventBus>& eventBus() const { return eventBus_; }

    double buttonWidth_ = BUTTON_SIZE;
    double buttonHeight_ = BUTTON_SIZE;
    bool isEnabled_ = false;
    bool isInputDown_ = false;

private:
    void onTouch(platform::display::TouchEvent& event);
    void pressDown();
    void pressMove(platform::geom::Point stagePoint);
    void release(platform::geom::Point stagePoint);
    [[nodiscard]] double contentScaleFactor() const;

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;

    std::shared_ptr<platform::skeleton::Armature> armature_;
    std::shared_ptr<platform::display::Sprite> armatureSprite_;
    std::shared_ptr<platform::display::Image> buttonListenerImage_;

    platform::tween::TweenHandle pendingAppear_;
    platform::tween::TweenHandle fade_;
    platform::events::Subscription touchListener_;
    platform::events::Subscription appearComplete_;
    bool waitingForAppear_ = false;
    bool disposed_ = false;
};

}  // namespace puzzle::widgets

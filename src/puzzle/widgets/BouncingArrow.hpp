// The tutorial's pointer: the "calloutArrow" picture hanging from its target, bouncing along its own axis until
// hidden. The tutorial view and the tutorial overlay each use one with their own bounce.
#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::display {
class Image;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::widgets {

/// Owns its body image until destroy(); shares the services it takes from the locator at construction. Starts
/// invisible and never takes touches. Its tweens hold it weakly; after destroy() none of them runs. A missing
/// "calloutArrow" region leaves it without a body (logged once by the game services).
class BouncingArrow : public platform::display::Sprite {
public:
    static constexpr std::string_view TEXTURE = "calloutArrow";
    static constexpr double kBodyScale = 0.33;
    static constexpr double kBounceSeconds = 0.5;
    static constexpr double kHideSeconds = 0.15;

    ~BouncingArrow() override;

    /// Jumps to the target (design units) turned by `rotation` (radians), alpha 1, shown, and starts bouncing:
    /// away along its axis in 0.5 s (quadratic out), back in 0.5 s (quadratic in), without end.
    void showAt(double x, double y, double rotation);
    /// Stops bouncing; a visible arrow fades out over 0.15 s and then turns invisible.
    void hide();
    /// Invisible at once; a running bounce goes on unseen.
    void makeNotVisible();
    /// Stops its tweens, releases its body and leaves its parent; inert afterwards.
    virtual void destroy();

    [[nodiscard]] double targetX() const { return targetX_; }
    [[nodiscard]] double targetY() const { return targetY_; }
    /// Null when the region is missing or after destroy().
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& bodyImage() const { return bodyImage_; }

protected:
    /// `bounceDistance`: how far from its target the arrow swings, in design units.
    BouncingArrow(const locator::CommonManagers& managers, double bounceDistance);

    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

private:
    void bounceAway();
    void bounceBack();
    void stopTweens();
    std::shared_ptr<BouncingArrow> sharedArrow();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<platform::display::Image> bodyImage_;
    double bounceDistance_;
    double targetX_ = 0;
    double targetY_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::widgets

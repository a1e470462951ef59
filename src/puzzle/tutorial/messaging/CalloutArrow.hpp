// The tutorial view's pointer: an arrow hanging from its target that bounces 30 units along its own axis until
// hidden.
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

namespace puzzle::tutorial::messaging {

/// Owns its body image until destroy(); shares the services it takes from the locator at construction. Starts
/// invisible and never takes touches. Its tweens hold it weakly; after destroy() none of them runs. A missing
/// "calloutArrow" region leaves it without a body (logged once by the game services).
class CalloutArrow : public platform::display::Sprite {
public:
    static constexpr double BOUNCE_DISTANCE = 30;
    static constexpr std::string_view TEXTURE = "calloutArrow";
    static constexpr double kBodyScale = 0.33;
    static constexpr double kBounceSeconds = 0.5;
    static constexpr double kHideSeconds = 0.15;

    explicit CalloutArrow(const locator::CommonManagers& managers);
    ~CalloutArrow() override;

    /// Jumps to the target with that rotation (radians), shows itself and starts bouncing.
    void showAt(double x, double y, double rotation);
    /// Stops bouncing; a visible arrow fades out over 0.15 s and then turns invisible.
    void hide();
    void makeNotVisible();
    /// Stops its tweens, releases its body and itself; inert afterwards.
    void destroy();

    [[nodiscard]] double targetX() const { return targetX_; }
    [[nodiscard]] double targetY() const { return targetY_; }
    /// Null when the region is missing or after destroy().
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& bodyImage() const { return bodyImage_; }

private:
    void bounceAway();
    void bounceBack();
    void stopTweens();

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<platform::display::Image> bodyImage_;
    double targetX_ = 0;
    double targetY_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::tutorial::messaging

// One level-select butterfly: a tinted "butterfly_fly" movie that waits hidden, plays "intro" in place, then
// flies up at its own speed; takes no touches.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::runtime {
class IRandomSource;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::screens::levelselect {

/// Owns its movie (whose display is its child) until dispose(); shares the services. Draws from the random
/// source it is given, which must outlive it (null: the runtime's shared source). Its delayed start dies with it
/// (dispose() and the destructor kill it); nothing runs after dispose(). A missing movie leaves the butterfly empty
/// (logged once).
class Butterfly : public platform::display::Sprite {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view MOVIE = "butterfly_fly";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view CLOSE = "close";
    static constexpr double BASE_SCALE = 0.33;
    static constexpr double MIN_SIZE = 0.25;
    static constexpr double MAX_SIZE = 0.5;
    static constexpr double ALPHA = 0.65;
    static constexpr double MAX_APPEAR_DELAY = 1.5;
    static constexpr double MIN_SPEED = 2;
    static constexpr double MAX_SPEED = 5;

    Butterfly(std::shared_ptr<locator::GameServices> services, platform::runtime::IRandomSource* random = nullptr);
    ~Butterfly() override;

    /// Untouchable; builds the movie at 0.33 x a size drawn from 0.25 to 0.5, tinted with a colour drawn from the
    /// butterfly colours, pivot at its centre, alpha 0.65. Once.
    void initialize();
    /// Speed 0 and hidden; after a delay drawn from 0 to 1.5 s shown with "intro", and at the movie's next
    /// completion a speed drawn from 2 to 5 units per tick with "normal".
    void appear();
    /// Speed 0 and "close"; a pending start or a waiting intro still leads to the flight.
    void disappear();
    /// Moves up by the speed.
    void update();
    /// Cancels the pending start, releases the movie, then the display object.
    void dispose() override;

    [[nodiscard]] double speed() const { return speed_; }
    /// The delayed start has not come yet.
    [[nodiscard]] bool isAppearPending() const;
    /// Shown and waiting for the movie's completion to fly.
    [[nodiscard]] bool isWaitingForIntro() const { return waitingForIntro_; }
    /// The movie's scale: 0.33 x the drawn size.
    [[nodiscard]] double sizeScale() const { return sizeScale_; }
    [[nodiscard]] std::uint32_t color() const { return color_; }
    /// The delay the last appear() drew.
    [[nodiscard]] double appearDelay() const { return appearDelay_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& armature() const { return armature_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& armatureSprite() const { return armatureSprite_; }

private:
    [[nodiscard]] double draw(double min, double max) const;
    void start();
    void onIntroComplete();

    std::shared_ptr<locator::GameServices> services_;
    platform::runtime::IRandomSource* random_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<platform::skeleton::Armature> armature_;
    std::shared_ptr<platform::display::Sprite> armatureSprite_;
    platform::tween::TweenHandle pendingStart_;
    platform::events::Subscription complete_;
    double speed_ = 0;
    double sizeScale_ = BASE_SCALE * MIN_SIZE;
    double appearDelay_ = 0;
    std::uint32_t color_ = 0xFFFFFF;
    bool waitingForIntro_ = false;
    bool disposed_ = false;
};

}  // namespace puzzle::screens::levelselect

// One pooled particle of the board: a body sprite with an image that moves, shrinks, turns and fades once per
// board update.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::scenery {

class ParticleManager;

/// A sprite. A generic particle owns one tinted image for its whole life; a specific one holds the image it
/// is given from spawn to unspawn. Motion is per update (tick), not per second.
class Particle : public platform::display::Sprite {
public:
    static constexpr std::int32_t GENERIC = 0;
    static constexpr std::int32_t SPECIFIC = 1;
    static constexpr double kParkedX = -100;

    struct Spawn {
        std::uint32_t color = 0xFFFFFF;
        /// A specific particle's image; a generic particle keeps its own.
        std::shared_ptr<platform::display::Image> image;
        double x = 0;
        double y = 0;
        /// Body size; 0 or less keeps the image's own.
        double width = 0;
        double height = 0;
        double widthVel = 0;
        double heightVel = 0;
        double xVel = 0;
        double yVel = 0;
        double gravity = 0;
        double rotationVel = 0;
        double alpha = 1;
        double alphaVel = 0;
        /// Seconds until it shows; 0 means at the engine's next advance.
        double appearDelay = 0;
    };

    /// Draws on `services`, which it shares.
    explicit Particle(std::shared_ptr<locator::GameServices> services);
    ~Particle() override;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    /// Fixes the type; a generic particle makes its image here. The manager is only remembered.
    void initialize(ParticleManager* manager, std::int32_t type);
    void onSpawn(Spawn spawn);
    /// One step of motion; nothing while dead or not yet shown.
    void update();
    /// Parked, still, dead and hidden; a specific particle lets go of its image, a pending appearance is dropped.
    void onUnspawn();
    /// Releases everything; inert afterwards.
    void destroy();

    [[nodiscard]] bool isDead() const { return dead_; }
    [[nodiscard]] std::int32_t type() const { return type_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& body() const { return body_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& bodyImage() const { return bodyImage_; }
    [[nodiscard]] double bodyWidth() const { return bodyWidth_; }
    [[nodiscard]] double bodyHeight() const { return bodyHeight_; }
    /// Spawned and waiting for its appearance.
    [[nodiscard]] bool isWaiting() const { return !dead_ && !visible; }

private:
    void setBody(std::shared_ptr<platform::display::Image> image);
    void applyBodySize();
    void cancelAppearance();

    std::shared_ptr<locator::GameServices> services_;
    ParticleManager* manager_ = nullptr;
    std::int32_t type_ = GENERIC;
    std::shared_ptr<platform::display::Sprite> body_;
    std::shared_ptr<platform::display::Image> bodyImage_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    double bodyWidth_ = 0;
    double bodyHeight_ = 0;
    double xVel_ = 0;
    double yVel_ = 0;
    double gravity_ = 0;
    double widthVel_ = 0;
    double heightVel_ = 0;
    double rotationVel_ = 0;
    double alphaVel_ = 0;
    bool dead_ = true;
    platform::tween::TweenHandle appearance_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
};

}  // namespace puzzle::engine::scenery

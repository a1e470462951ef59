// The short effect that flies one orb per granted extra move from the grid's centre to the moves display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/scenery/GridGeometry.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::scenery {

/// An untouchable sprite added on top of the board. Owns its orbs and the two functions it is given, and
/// removes and disposes itself when the last orb has landed; dispose() ends it at any time.
class ExtraMovesEffect : public platform::display::Sprite {
public:
    using SetMovesText = std::function<void(std::int32_t)>;
    using UpdateMovesText = std::function<void()>;

    static constexpr double kOrbSize = 40;
    static constexpr double kStartSpread = 20;
    static constexpr double kFirstDelay = 0.8;
    static constexpr double kOrbStagger = 0.2;
    static constexpr double kFlightSeconds = 0.7;
    static constexpr double kLinger = 1;

    /// Draws on `services`, which it shares.
    explicit ExtraMovesEffect(std::shared_ptr<locator::GameServices> services);
    ~ExtraMovesEffect() override;
    ExtraMovesEffect(const ExtraMovesEffect&) = delete;
    ExtraMovesEffect& operator=(const ExtraMovesEffect&) = delete;

    /// Starts the effect: orb k leaves the grid's centre after 0.8 + 0.2 k s and, landing on (movesUIX,
    /// movesUIY) in element-layer coordinates, shows k + 1 through `setMovesTextFunction`.
    void initialize(std::int32_t numExtraMoves, double movesUIX, double movesUIY, SetMovesText setMovesTextFunction,
                    UpdateMovesText updateMovesTextFunction, const GridGeometry& grid);
    /// Stops the orbs still flying, shows the true moves through the update function, then disposes; once.
    void dispose() override;

    /// The orbs still flying.
    [[nodiscard]] const std::vector<std::shared_ptr<platform::display::Image>>& orbs() const { return orbs_; }

private:
    void onOrbArrived(const std::shared_ptr<platform::display::Image>& orb, std::int32_t k);

    std::shared_ptr<locator::GameServices> services_;
    std::vector<std::shared_ptr<platform::display::Image>> orbs_;
    SetMovesText setMovesText_;
    UpdateMovesText updateMovesText_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
};

}  // namespace puzzle::engine::scenery

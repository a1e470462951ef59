// The blocked-move bubble above the grid: why the board refused a drag, closing by itself 2 s after it was last
// shown.
#pragma once

#include <string_view>

#include "puzzle/hud/HintBubble.hpp"

namespace puzzle::hud {

/// Owns what its base owns and its pending close, cancelled by destroy().
class BlockedSwapUI : public HintBubble {
public:
    static constexpr double kBackingScale = 0.85;
    static constexpr double kTextShare = 0.85;
    static constexpr double kDefaultFontSize = 24;
    static constexpr double kCloseDelay = 2;

    explicit BlockedSwapUI(const locator::CommonManagers& managers);

    /// The text key and font size of a reason, or none for a reason the bubble does not explain.
    struct Hint {
        std::string_view key;
        double fontSize = 0;
    };
    [[nodiscard]] static const Hint* hintFor(std::string_view reason);

    /// For "tooSmall", "tooManyTiles" and "tooManyMovesWithoutMatching": the reason's text, the bubble opened when
    /// closed, and its close put 2 s ahead. Any other reason changes nothing.
    void show(std::string_view reason);
    /// Closes the bubble if open.
    void hide();
    [[nodiscard]] bool isHidePending() const { return isActive(pendingHide_); }

private:
    platform::tween::TweenHandle pendingHide_;
};

}  // namespace puzzle::hud

// The release-to-undo bubble over the grid: letting go of the dragged tile now takes the drag back. It stays
// until the board hides it; showing an open bubble again does nothing.
#pragma once

#include <string_view>

#include "puzzle/hud/HintBubble.hpp"

namespace puzzle::hud {

/// Owns what its base owns.
class ReleaseToUndoUI : public HintBubble {
public:
    static constexpr std::string_view TEXT_KEY = "contextfue_releaseToUndo";
    static constexpr double kBackingScale = 1;
    static constexpr double kTextShare = 0.85;
    static constexpr double kFontSize = 26;

    explicit ReleaseToUndoUI(const locator::CommonManagers& managers);

    /// Opens the bubble when closed.
    void show();
    /// Closes the bubble when open.
    void hide();
};

}  // namespace puzzle::hud

// The nine scripted moves of the tutorial overlay's scripts, fitted to the tutorial levels of the packaged level
// file and to the tiles the board places after each mama match there.
#pragma once

#include <array>

#include "puzzle/tutorial/fue/FUESweetMove.hpp"

namespace puzzle::tutorial::fue {

/// Shared constants for the whole run; never changed.
struct FUESweetMoves {
    // The second tutorial level (id 2).
    static const FUESweetMove THE_SHUFFLE;
    static const FUESweetMove THE_SHUFFLE2;
    static const FUESweetMove THE_SHUFFLE3;
    // The third tutorial level (id 5).
    static const FUESweetMove FIRST_2x2;
    static const FUESweetMove SECOND_2x2;
    static const FUESweetMove FIRST_MAMA_MATCH;
    static const FUESweetMove THE_KERFUFFLE;
    static const FUESweetMove THE_KERFUFFLE2;
    static const FUESweetMove THE_BIG_BULLY;

    /// The nine in the order the scripts play them.
    [[nodiscard]] static const std::array<const FUESweetMove*, 9>& all();
};

}  // namespace puzzle::tutorial::fue

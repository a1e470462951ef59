// The one rule both leaderboard views build their list rows by.
#pragma once

#include <memory>

#include "core/ui/tileList/VelTileList.hpp"

namespace services::social {
struct LeaderboardData;
}

namespace puzzle::screens::friends::rows {

class LeaderboardRows {
public:
    /// The rows of a board, in its order: each item as a std::shared_ptr<LeaderboardItemRendererData>, kept only
    /// when the friend plays (invitation fillers take no place and no rank). A null board or one without items
    /// gives an empty vector. The caller owns what it gets.
    [[nodiscard]] static std::shared_ptr<core::ui::tileList::VelTileList::Items> fromBoard(
        const std::shared_ptr<const services::social::LeaderboardData>& board);
};

}  // namespace puzzle::screens::friends::rows

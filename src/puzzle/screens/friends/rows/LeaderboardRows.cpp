/*
 * Turns a board into list rows by copying each non-null item into a fresh row object and keeping
 * only the rows whose copied play flag is set.
 */
#include "puzzle/screens/friends/rows/LeaderboardRows.hpp"

#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"
#include "services/social/LeaderboardData.hpp"

namespace puzzle::screens::friends::rows {

std::shared_ptr<core::ui::tileList::VelTileList::Items> LeaderboardRows::fromBoard(
    const std::shared_ptr<const services::social::LeaderboardData>& board) {
    auto rows = std::make_shared<core::ui::tileList::VelTileList::Items>();
    if (!board) return rows;
    for (const auto& item : board->items) {
        if (!item) continue;
        auto row = std::make_shared<LeaderboardItemRendererData>();
        row->populate(*item);
        // The flag is read before the move, which leaves row empty.
        if (row->isPlayApp()) rows->emplace_back(std::move(row));
    }
    return rows;
}

}  // namespace puzzle::screens::friends::rows

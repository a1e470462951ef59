/*
 * Fills a row object field by field from a board item; the send-button flag has no counterpart in
 * the item and keeps its value through a repopulation.
 */
#include "puzzle/screens/friends/rows/LeaderboardItemRendererData.hpp"

#include "services/social/ILeaderboardItemData.hpp"

namespace puzzle::screens::friends::rows {

void LeaderboardItemRendererData::populate(const services::social::ILeaderboardItemData& item) {
    uid_ = item.uid();
    index_ = item.index();
    score_ = item.score();
    fullName_ = item.fullName();
    picture_ = item.picture();
    isPlayApp_ = item.isPlayApp();
    isMine_ = item.isMine();
}

}  // namespace puzzle::screens::friends::rows

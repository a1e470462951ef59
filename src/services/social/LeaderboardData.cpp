/*
 * Raises the player's score on a board and keeps the rows ordered. Reading and updating both use
 * the first row marked as the player's, and NaN means no score.
 */
#include "services/social/LeaderboardData.hpp"

#include <algorithm>
#include <cmath>

namespace services::social {

namespace {

ILeaderboardItemData* firstMine(const std::vector<std::shared_ptr<ILeaderboardItemData>>& items) {
    for (const auto& item : items) {
        if (item && item->isMine()) return item.get();
    }
    return nullptr;
}

}  // namespace

int LeaderboardData::sortByScores(const ILeaderboardItemData& item1, const ILeaderboardItemData& item2) {
    const double a = item1.score();
    const double b = item2.score();
    const bool aScored = !std::isnan(a);
    const bool bScored = !std::isnan(b);
    // NaN is settled before comparing, as it would break the consistent ordering std::stable_sort
    // needs: 50, NaN, 80 becomes 80, 50, NaN.
    if (aScored != bScored) return aScored ? -1 : 1;
    if (!aScored || a == b) return 0;
    return a > b ? -1 : 1;
}

void LeaderboardData::updateMyScore(double score) {
    ILeaderboardItemData* mine = firstMine(items);
    if (mine == nullptr || std::isnan(score)) return;
    const double current = mine->score();
    // With 120 held, 100 or 120 changes nothing; an unscored row takes any number.
    if (!std::isnan(current) && !(current < score)) return;
    mine->setScore(score);
    std::stable_sort(items.begin(), items.end(), [](const auto& left, const auto& right) {
        // Null rows go last; equal scores keep their order.
        if (!left || !right) return left && !right;
        return sortByScores(*left, *right) < 0;
    });
}

double LeaderboardData::getMyScore() const {
    const ILeaderboardItemData* mine = firstMine(items);
    if (mine == nullptr || std::isnan(mine->score())) return 0;
    return mine->score();
}

}  // namespace services::social

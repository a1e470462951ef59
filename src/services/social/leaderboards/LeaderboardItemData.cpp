/*
 * Fills one leaderboard row from two independent sources: a friend's social record gives the
 * identity fields and a platform row gives rank and score. The platform row is checked before
 * anything is written, so a bad one leaves the rank, score and playing mark as they were.
 */
#include "services/social/leaderboards/LeaderboardItemData.hpp"

#include <cmath>
#include <cstdint>

#include "services/social/graph/ISocialUserData.hpp"

namespace services::social::leaderboards {

void LeaderboardItemData::parseSocialData(const graph::ISocialUserData& record) {
    const auto& uid = record.uid();
    if (uid && *uid == "0") {
        _uid = record.invite_token().value_or("");
    } else {
        _uid = uid.value_or("");
    }
    _fullName = record.fullName().value_or("");
    _picture = record.picSquare().value_or("");
    _isMine = record.isMine();
}

bool LeaderboardItemData::isValidServiceRow(const nlohmann::ordered_json& row) {
    if (!row.is_object()) return false;
    const auto login = row.find("Login");
    const auto rank = row.find("Rank");
    const auto value = row.find("Value");
    if (login == row.end() || rank == row.end() || value == row.end()) return false;
    if (!login->is_string()) return false;
    if (!rank->is_number() || !value->is_number()) return false;
    // The range is tested on the double, before parseServiceData casts it to 32 bits: 2147483648
    // is refused, while 3.7 passes and becomes rank 3.
    const double r = rank->get<double>();
    if (!std::isfinite(r) || r < INT32_MIN || r > INT32_MAX) return false;
    return std::isfinite(value->get<double>());
}

void LeaderboardItemData::parseServiceData(const nlohmann::ordered_json& row) {
    if (!isValidServiceRow(row)) return;
    _rank = static_cast<std::int32_t>(row.at("Rank").get<double>());
    _score = row.at("Value").get<double>();
    _isPlayApp = true;
}

}  // namespace services::social::leaderboards

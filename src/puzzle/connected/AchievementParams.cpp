/*
 * Looks up a field of an event's data by its name, so that rule texts can refer to it. field()
 * finds out which data type the params hold and passes the name to the fieldOf() overload for that
 * type, which tries its own names and then, where the data has a level, those of levelField(). An
 * unknown name or data type gives a default-made AchievementField.
 */
#include "puzzle/connected/AchievementParams.hpp"

#include "puzzle/events/AchievementEvent.hpp"

namespace puzzle::connected {

namespace {

using core::common::BigInt;
using namespace puzzle::events;

AchievementField levelField(int levelNum, const std::string& levelType, std::string_view name) {
    if (name == "levelNum") return std::int32_t{levelNum};
    // This is a view of the text inside the event data, not a copy, so the field must not be kept
    // longer than that data.
    if (name == "levelType") return std::string_view(levelType);
    return {};
}

AchievementField fieldOf(const LevelAndBoardParams& d, std::string_view name) {
    if (name == "didWinLevel") return d.didWinLevel;
    if (name == "movesRemaining") return std::int32_t{d.movesRemaining};
    return levelField(d.levelNum, d.levelType, name);
}

AchievementField fieldOf(const TileReleasedData& d, std::string_view name) {
    if (name == "size") return std::int32_t{d.size};
    if (name == "color") return std::int32_t{d.color};
    return {};
}

AchievementField fieldOf(const AnyMergeMadeData& d, std::string_view name) {
    if (name == "size") return std::int32_t{d.size};
    // Scores go out as the address of the BigInt in the data, with the same limit on their
    // lifetime as the level type.
    if (name == "highScore") return &d.highScore;
    if (name == "lowScore") return &d.lowScore;
    if (name == "color") return std::int32_t{d.color};
    return levelField(d.levelNum, d.levelType, name);
}

AchievementField fieldOf(const MamaMatchMadeData& d, std::string_view name) {
    if (name == "size") return std::int32_t{d.size};
    if (name == "score") return &d.score;
    if (name == "color") return std::int32_t{d.color};
    return levelField(d.levelNum, d.levelType, name);
}

AchievementField fieldOf(const ScoreIncreaseData& d, std::string_view name) {
    if (name == "score") return &d.score;
    return levelField(d.levelNum, d.levelType, name);
}

}  // namespace

AchievementField AchievementParams::field(std::string_view name) const {
    if (const auto* d = as<AnyMergeMadeData>()) return fieldOf(*d, name);
    if (const auto* d = as<MamaMatchMadeData>()) return fieldOf(*d, name);
    if (const auto* d = as<TileReleasedData>()) return fieldOf(*d, name);
    if (const auto* d = as<LevelAndBoardParams>()) return fieldOf(*d, name);
    if (const auto* d = as<ScoreIncreaseData>()) return fieldOf(*d, name);
    return {};
}

// Each list has to match what field() answers for the same type; a field added to a fieldOf()
// needs its name here too. Tile data, for example, has no level, so field("levelNum") finds
// nothing there and the list leaves it out. The views point to literals and outlive the params.
std::vector<std::string_view> AchievementParams::fieldNames() const {
    if (as<AnyMergeMadeData>() != nullptr) return {"levelNum", "levelType", "color", "size", "highScore", "lowScore"};
    if (as<MamaMatchMadeData>() != nullptr) return {"levelNum", "levelType", "color", "size", "score"};
    if (as<TileReleasedData>() != nullptr) return {"size", "color"};
    if (as<LevelAndBoardParams>() != nullptr) return {"levelNum", "levelType", "didWinLevel", "movesRemaining"};
    if (as<ScoreIncreaseData>() != nullptr) return {"levelNum", "levelType", "score"};
    return {};
}

}  // namespace puzzle::connected

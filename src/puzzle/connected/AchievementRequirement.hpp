// One requirement of an achievement rule: a name, a comparison and a value text ("numMerges>=10",
// "levelType==Stage", "highScore==lowScore").
#pragma once

#include <string_view>

#include "puzzle/connected/AchievementEffect.hpp"

namespace puzzle::connected {

/// Keeps the left name, the operator and the right text in the counter fields of the effect. A text with no
/// operator, two of them or nothing on one side is malformed and never holds.
class AchievementRequirement : public AchievementEffect {
public:
    enum class Comparison { None, Equal, NotEqual, GreaterOrEqual, Greater, LessOrEqual, Less };

    explicit AchievementRequirement(std::string_view text);

    [[nodiscard]] bool check(const AchievementCounters& counters, const AchievementParams& params) const;

    [[nodiscard]] Comparison comparison() const { return comparison_; }
    [[nodiscard]] bool isMalformed() const { return comparison_ == Comparison::None; }
    /// Set when the right text reads as a number: the comparison is then also exact on big integers.
    [[nodiscard]] bool useBigIntComparison() const { return useBigIntComparison_; }

private:
    [[nodiscard]] bool equal(const AchievementCounters& counters, const AchievementParams& params) const;

    Comparison comparison_ = Comparison::None;
    bool useBigIntComparison_ = false;
};

}  // namespace puzzle::connected

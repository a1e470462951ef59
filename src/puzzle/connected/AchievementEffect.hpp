// One effect of an achievement rule: a counter operation ("numMerges+=1") or an event call ("onCheck()",
// "onAchievementStep(numMerges)", a bare "onAchievementComplete").
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/connected/AchievementValues.hpp"

namespace puzzle::connected {

class AchievementTracker;

/// Parsed once from its text; holds nothing but texts.
class AchievementEffect {
public:
    enum class CounterOperator { None, Assign, Add, Subtract, Multiply, Divide, Remainder };

    explicit AchievementEffect(std::string_view text);
    virtual ~AchievementEffect() = default;
    AchievementEffect(const AchievementEffect&) = default;
    AchievementEffect& operator=(const AchievementEffect&) = default;

    /// Changes a counter of `counters`, or reports an end event on the tracker, or runs the tracker's handler
    /// of the called name with the same data. A counter operation on a name that is no counter does nothing.
    void run(AchievementTracker& tracker, AchievementCounters& counters, const AchievementParams& params) const;
    void destroy() {}

    [[nodiscard]] bool isCounterOperation() const { return counterOperator_ != CounterOperator::None; }
    [[nodiscard]] const std::string& counterName() const { return counterName_; }
    [[nodiscard]] CounterOperator counterOperator() const { return counterOperator_; }
    [[nodiscard]] const std::string& valueText() const { return valueText_; }
    [[nodiscard]] const std::string& eventName() const { return eventName_; }
    /// The text between the first and the second parenthesis; none for a bare name or a lone parenthesis.
    [[nodiscard]] const std::optional<std::string>& eventValue() const { return eventValue_; }

    /// The progress an end event reports for a value text: the counter it names, else the text as a number
    /// (none or "" as 0); at least 1, the fraction dropped, at most 2147483647; 0 for a text that is neither.
    [[nodiscard]] static std::int32_t progressOf(const std::optional<std::string>& value,
                                                 const AchievementCounters& counters);

protected:
    /// A text cut at its operators: the pieces around the only one, or the number found when not one.
    struct Cut {
        std::size_t operators = 0;
        std::size_t which = 0;  ///< index into the operator list
        std::string_view left;
        std::string_view right;
    };
    /// Cuts at every operator of the list, the longest one where several start at the same place.
    [[nodiscard]] static Cut cutAtOperators(std::string_view text, std::span<const std::string_view> operators);

    AchievementEffect() = default;

    std::string counterName_;
    CounterOperator counterOperator_ = CounterOperator::None;
    std::string valueText_;

private:
    enum class EndEvent { None, Complete, Percent, Step };

    void runCounterOperation(AchievementCounters& counters, const AchievementParams& params) const;

    std::string eventName_;
    std::optional<std::string> eventValue_;
    EndEvent endEvent_ = EndEvent::None;
};

}  // namespace puzzle::connected

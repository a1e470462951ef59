// The handler of one event name in an achievement: its requirements, and the effects it runs when they all
// hold (success) or at the first that fails (failure).
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/connected/AchievementEffect.hpp"
#include "puzzle/connected/AchievementRequirement.hpp"

namespace puzzle::connected {

/// Built from an `event` element; owns its requirements and effects.
class AchievementEventHandler {
public:
    explicit AchievementEventHandler(const pugi::xml_node& element);

    [[nodiscard]] const std::string& name() const { return name_; }
    /// Checks the requirements in order; runs the failure effects at the first that fails, else the success
    /// effects. Stops between effects once the tracker has stopped (destroyed, or a call nested too deep).
    void handleEvent(AchievementTracker& tracker, AchievementCounters& counters, const AchievementParams& params);
    /// Drops the lists; a run in progress stops at its next effect.
    void destroy();

    [[nodiscard]] const std::vector<AchievementRequirement>& requirements() const { return requirements_; }
    [[nodiscard]] const std::vector<AchievementEffect>& successEffects() const { return success_; }
    [[nodiscard]] const std::vector<AchievementEffect>& failureEffects() const { return failure_; }

private:
    void runEffects(const std::vector<AchievementEffect>& effects, AchievementTracker& tracker,
                    AchievementCounters& counters, const AchievementParams& params) const;

    std::string name_;
    std::vector<AchievementRequirement> requirements_;
    std::vector<AchievementEffect> success_;
    std::vector<AchievementEffect> failure_;
    int running_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::connected

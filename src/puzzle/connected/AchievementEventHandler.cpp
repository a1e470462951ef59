/*
 * Parses the comma lists of an event element and runs one of its two effect lists per event.
 * handleEvent() can be entered again while it runs, since an effect may call the tracker's
 * handlers, so running_ counts the depth and destroy() leaves the lists alone until it is back at
 * 0.
 */
#include "puzzle/connected/AchievementEventHandler.hpp"

#include "puzzle/connected/AchievementTracker.hpp"

namespace puzzle::connected {

namespace {

/// The pieces of a list written with "," between them; none for an empty list.
template <class T>
std::vector<T> parseList(std::string_view list) {
    std::vector<T> out;
    if (list.empty()) return out;
    for (std::size_t start = 0;;) {
        const auto comma = list.find(',', start);
        // For the last piece comma is npos, and substr() stops at the end of the text. "a,,b"
        // gives three pieces, the middle one empty.
        out.emplace_back(list.substr(start, comma - start));
        // The loop has to end here, because npos + 1 wraps to 0 and would start the list again.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace

AchievementEventHandler::AchievementEventHandler(const pugi::xml_node& element)
    : name_(element.attribute("name").value()),
      requirements_(parseList<AchievementRequirement>(element.attribute("requirements").value())),
      success_(parseList<AchievementEffect>(element.attribute("success").value())),
      failure_(parseList<AchievementEffect>(element.attribute("failure").value())) {}

void AchievementEventHandler::handleEvent(AchievementTracker& tracker, AchievementCounters& counters,
                                          const AchievementParams& params) {
    if (destroyed_) return;
    ++running_;
    bool held = true;
    for (const auto& requirement : requirements_) {
        if (!requirement.check(counters, params)) {
            held = false;
            break;
        }
    }
    runEffects(held ? success_ : failure_, tracker, counters, params);
    // The outermost run does the clearing that destroy() put off. With one nested run running_
    // goes from 2 to 1 to 0, and only at 0 is no loop still walking the lists.
    if (--running_ == 0 && destroyed_) destroy();
}

void AchievementEventHandler::runEffects(const std::vector<AchievementEffect>& effects, AchievementTracker& tracker,
                                         AchievementCounters& counters, const AchievementParams& params) const {
    for (const auto& effect : effects) {
        if (destroyed_ || tracker.stopped()) return;
        effect.run(tracker, counters, params);
    }
}

void AchievementEventHandler::destroy() {
    destroyed_ = true;
    if (running_ > 0) return;  // the lists go when the run ends
    for (auto& effect : success_) effect.destroy();
    for (auto& effect : failure_) effect.destroy();
    requirements_.clear();
    success_.clear();
    failure_.clear();
}

}  // namespace puzzle::connected

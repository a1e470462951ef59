/*
 * Reports changes in the environment by comparing fresh readings with seen_, the values last
 * reported. The constructor fills seen_, initialize() sends it whole and starts the timer, and
 * each tick sends just the values that differ. Entries of seen_ and kWatched belong together by
 * index.
 */
#include "services/analytics/sdk/EnvironmentWatcher.hpp"

#include <cctype>

#include "core/common/Logger.hpp"

namespace services::analytics::sdk {

EnvironmentWatcher::EnvironmentWatcher(std::shared_ptr<IEnvironment> environment, std::unique_ptr<ITimer> timer,
                                       TimeSpan checkPeriod)
    : environment_(std::move(environment)), timer_(std::move(timer)), checkPeriod_(checkPeriod) {
    for (std::size_t i = 0; i < kWatched.size(); ++i) seen_[i] = read(kWatched[i]);
}

void EnvironmentWatcher::initialize(std::shared_ptr<IComponentTarget> trackingManager) {
    manager_ = std::move(trackingManager);
    // The timer starts before the first report, so the checks go on even if that report throws.
    // The report sends the constructor's readings; a change since then is found by the first tick.
    if (timer_) timer_->init([this] { tick(); }, checkPeriod_);
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kWatched.size(); ++i) payload[reportingName(kWatched[i])] = seen_[i];
    manager_->customEvent(std::string(EVENT_NAME), payload, true);
}

void EnvironmentWatcher::dispose() {
    if (timer_) timer_->dispose();
    timer_.reset();
    manager_.reset();
}

std::string EnvironmentWatcher::read(std::string_view property) const {
    if (property == "windowState") {
        // An environment without a window state reads as an empty text.
        const auto state = environment_->windowState();
        return state ? state->toString() : std::string();
    }
    if (property == "inputState") return environment_->inputState().toString();
    if (property == "screenResolution") return environment_->screenResolution();
    if (property == "screenOrientation") return environment_->screenOrientation().toString();
    if (property == "locale") return environment_->language();
    return {};
}

std::string EnvironmentWatcher::reportingName(std::string_view property) {
    std::string name(property);
    // "windowState" is reported as "WindowState". The cast is needed because toupper is undefined
    // for negative char values.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void EnvironmentWatcher::tick() {
    if (!manager_) return;
    try {
        std::array<std::string, kWatched.size()> current;
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < kWatched.size(); ++i) {
            current[i] = read(kWatched[i]);
            if (current[i] != seen_[i]) payload[reportingName(kWatched[i])] = current[i];
        }
        // If just the locale went from "en" to "de", the payload is {"Locale":"de"}; with no
        // change nothing is sent.
        if (payload.empty()) return;
        manager_->customEvent(std::string(EVENT_NAME), payload, true);
        // Updated only after the report succeeded, so a change whose report threw is found and
        // sent again at the next tick.
        seen_ = std::move(current);
    } catch (const std::exception& e) {
        core::common::Logger::log(std::string(e.what()));
    }
}

}  // namespace services::analytics::sdk

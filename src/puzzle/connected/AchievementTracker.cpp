/*
 * Runs the rules of one achievement: bus events and direct triggers are matched by name to a
 * handler, which works on the tracker's counters. Handlers can call further handlers through
 * callEventHandler(), and depth_ and aborted_ bound that nesting for the event in hand. Progress
 * goes out as events on the tracker itself. destroy() ends all of this and is also run by the
 * destructor.
 */
#include "puzzle/connected/AchievementTracker.hpp"

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/connected/AchievementEventHandler.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace puzzle::connected {

using core::common::BigInt;
using core::common::Logger;

AchievementTracker::AchievementTracker(const std::shared_ptr<core::IApplicationContext>& context,
                                       const pugi::xml_node& achievement)
    : id_(constants::PlatformProperties::getAchievementID(achievement)), name_(achievement.attribute("name").value()) {
    const auto bus = context ? context->getRealization<core::eventbus::IVelEventBus>() : nullptr;
    eventBus_ = bus;
    for (const auto& child : achievement.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view kind = child.name();
        if (kind == "counter") {
            // A missing value counts as 0, and a later counter of the same name replaces the
            // earlier one.
            counters_.insert_or_assign(child.attribute("name").value(), BigInt(child.attribute("value").as_int(0)));
        } else if (kind == "event") {
            auto handler = std::make_shared<AchievementEventHandler>(child);
            const std::string name = handler->name();
            if (auto earlier = handlers_.find(name); earlier != handlers_.end()) {
                earlier->second->destroy();
                earlier->second = std::move(handler);
                continue;  // the bus already calls this tracker for the name
            }
            handlers_.emplace(name, std::move(handler));
            // The callback holds a bare this, so the subscriptions must not outlive the tracker;
            // destroy() drops them. Without a bus the handlers still run through
            // triggerEventHandler().
            if (bus)
                busListeners_.add(
                    bus->subscribeDisplay(name, core::eventbus::IVelEventBus::DisplayCallback(
                                                    [this](platform::display::Event& event) { onBusEvent(event); })));
        }
    }
}

AchievementTracker::~AchievementTracker() {
    destroy();
}

void AchievementTracker::onBusEvent(platform::display::Event& event) {
    // lock() gives null for a tracker not held by a shared_ptr, where shared_from_this() would
    // throw.
    const auto self = weak_from_this().lock();
    triggerEventHandler(event.type(), AchievementParams(event));
}

void AchievementTracker::triggerEventHandler(std::string_view name, const AchievementParams& params) {
    if (destroyed_) return;
    // Only a call that started at depth 0 clears aborted_, so after the limit is hit the mark
    // lasts while the nested calls unwind.
    const bool outermost = depth_ == 0;
    runHandler(name, params);
    if (outermost) aborted_ = false;
}

void AchievementTracker::callEventHandler(std::string_view name, const AchievementParams& params) {
    if (stopped()) return;
    // The triggered handler runs at depth 0 and nested ones at 1 to 16; a call made at depth 16 is
    // refused and marks the whole event as stopped.
    if (depth_ >= kMaxCallDepth) {
        Logger::log("Achievements: " + name_ + " calls " + std::string(name) + " nested deeper than " +
                    std::to_string(kMaxCallDepth) + "; the event stops here");
        aborted_ = true;
        return;
    }
    ++depth_;
    runHandler(name, params);
    --depth_;
}

void AchievementTracker::runHandler(std::string_view name, const AchievementParams& params) {
    const auto found = handlers_.find(name);
    if (found == handlers_.end()) return;
    const auto handler = found->second;  // stays while it runs, even when destroy() drops the map
    handler->handleEvent(*this, counters_, params);
}

void AchievementTracker::dispatchAchievementProgressEvent(std::string_view name, std::int32_t value) {
    if (destroyed_) return;
    Logger::log("Achievements: " + std::string(name) + " " + name_);
    const events::AchievementProgressData data{id_, value};
    // Nothing of the tracker is touched after this, since a listener may destroy it. The data is a
    // local and ends with this call.
    dispatchEventLending(name, false, data);
}

std::string AchievementTracker::toString(std::string_view eventName, const AchievementParams& params) const {
    std::string text = "Achievements: " + name_ + " " + std::string(eventName);
    for (const auto& [counter, value] : counters_) text += " " + counter + "=" + value.toString();
    for (const auto field : params.fieldNames())
        text += " " + std::string(field) + ":" + AchievementValues::asText(field, {}, params);
    Logger::log(text);
    return text;
}

void AchievementTracker::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a call coming back in during it returns at once. A handler still
    // running keeps a valid reference to counters_, which is merely emptied.
    destroyed_ = true;
    busListeners_.clear();
    for (auto& [name, handler] : handlers_) handler->destroy();
    handlers_.clear();
    counters_.clear();
}

}  // namespace puzzle::connected

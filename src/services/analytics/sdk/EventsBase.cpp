/*
 * Keeps one process-wide tracking subsystem and its factory in a function-local static. initialize
 * fills it, the accessors reach through it and throw while it holds no subsystem, and shutdown or
 * resetForTests empties it so that initialize can run again.
 */
#include "services/analytics/sdk/EventsBase.hpp"

#include <string>

#include "services/analytics/sdk/AnalyticsException.hpp"

namespace services::analytics::sdk {

EventsBase::Instance& EventsBase::instance() {
    static Instance instance;
    return instance;
}

void EventsBase::initialize(platform::runtime::Runtime& runtime, std::shared_ptr<ITrackingFactory> factory,
                            std::optional<Settings> settings, std::vector<std::shared_ptr<IComponent>> components) {
    Instance& held = instance();
    if (held.subsystem) {
        throw AnalyticsException(std::string(ALREADY_INITIALIZED));
    }
    held.factory = std::move(factory);
    // Stored before its own initialize runs: if that throws, the subsystem stays held and a second
    // call is refused until a reset.
    held.subsystem = std::make_unique<TrackingSubsystem>(runtime);
    held.subsystem->initialize(*held.factory, std::move(settings), std::move(components));
}

TrackingSubsystem& EventsBase::subsystem() {
    Instance& held = instance();
    if (!held.subsystem) {
        throw AnalyticsException(std::string(NOT_INITIALIZED));
    }
    return *held.subsystem;
}

const std::shared_ptr<IEnvironment>& EventsBase::environment() {
    return subsystem().environment();
}

TrackingManager& EventsBase::trackBase() {
    return subsystem().trackingManager();
}

void EventsBase::shutdown() {
    if (Instance& held = instance(); held.subsystem) held.subsystem->shutdown();
    resetForTests();
}

void EventsBase::resetForTests() {
    Instance& held = instance();
    // The subsystem goes first, while the factory it was initialised with is still held.
    held.subsystem.reset();
    held.factory.reset();
}

}  // namespace services::analytics::sdk

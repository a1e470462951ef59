// The game object's work on the service locator: it makes the game's managers and fetches the framework's
// services into the locator, sets the managers up and takes them down, each in the order the locator's users
// rely on.
#pragma once

#include <memory>

namespace core {
class IApplicationContext;
}
namespace puzzle::locator {
class CommonManagers;
struct GameSession;
}  // namespace puzzle::locator

namespace puzzle::game {

/// Static; the locator holds (and shares) everything made here.
struct GameManagers {
    /// In the locator's getter order, fetches each context service and makes each game manager (the
    /// achievement manager, the four replaceable services as null objects, the data manager with the records'
    /// services, the data-sync and music managers, the network communicator, the persistent-data and split-test
    /// managers and, with a stage, the timer manager); then the screen geometry, the game services and the
    /// session (an empty one when none is given). Nothing is initialised.
    static void make(locator::CommonManagers& managers, const std::shared_ptr<core::IApplicationContext>& context,
                     std::shared_ptr<locator::GameSession> session = nullptr);
    /// Initialises the achievement manager, the data manager, the data-sync manager (with the data manager, bus,
    /// game-services manager and communicator held now), the game-services manager, the network communicator,
    /// the notification manager, the persistent-data manager and the split-test manager, in that order.
    static void initialize(locator::CommonManagers& managers);
    /// Destroys the achievement manager, the ad mediator, the data-sync manager, the music manager, the
    /// persistent-data manager, the split-test manager and a scripted communicator, then drops every reference of
    /// the locator.
    static void destroy(locator::CommonManagers& managers);
};

}  // namespace puzzle::game

// The level-select screen's tutorial handler: the framework's view and sequencer, with no sequence of its own.
#pragma once

#include "puzzle/tutorial/messaging/MessagingHandler.hpp"

namespace puzzle::tutorial {

/// Owns its view until destroy(), as its base does. Every ended touch on its listen layer goes to the bus as
/// "inputUpWhileWaitingForEvent", since no sequence ever runs.
class LevelSelectMessagingHandler : public messaging::MessagingHandler {
public:
    explicit LevelSelectMessagingHandler(const locator::CommonManagers& managers) : MessagingHandler(managers) {}

    /// Called once the level-select screen is built; starts nothing.
    void onLevelSelectPanelOpened() {}
};

}  // namespace puzzle::tutorial

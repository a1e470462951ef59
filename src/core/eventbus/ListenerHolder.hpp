// One entry of the event bus's display registry (internal to the event bus): the listener and its removal mark.
#pragma once

#include <functional>

#include "platform/display/Event.hpp"
#include "platform/events/Listener.hpp"

namespace core::eventbus {

/// A marked entry is never called again and leaves its list at the next compaction.
struct ListenerHolder {
    platform::events::ListenerId id = platform::events::kNoListener;
    std::function<void(platform::display::Event&)> callback;
    platform::events::ListenerIdentity identity;
    bool isRemoved = false;
};

}  // namespace core::eventbus

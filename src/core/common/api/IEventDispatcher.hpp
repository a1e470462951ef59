// A listener source of the program's own: listeners registered by type alone, no dispatch operation.
#pragma once

#include <functional>
#include <string_view>

#include "platform/runtime/Event.hpp"
#include "platform/runtime/Listener.hpp"

namespace core::common::api {

class IEventDispatcher {
public:
    using EventListener = platform::runtime::Listener<void(platform::runtime::Event&)>;
    virtual ~IEventDispatcher() = default;
    virtual void addEventListener(std::string_view type, EventListener listener) = 0;
    virtual void removeEventListener(std::string_view type, const platform::runtime::ListenerIdentity& listener) = 0;
};

}  // namespace core::common::api

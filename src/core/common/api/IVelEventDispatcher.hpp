// The same listener-source contract as IEventDispatcher, under the name some interfaces extend.
#pragma once

#include "core/common/api/IEventDispatcher.hpp"

namespace core::common::api {

class IVelEventDispatcher {
public:
    using EventListener = IEventDispatcher::EventListener;
    virtual ~IVelEventDispatcher() = default;
    virtual void addEventListener(std::string_view type, EventListener listener) = 0;
    virtual void removeEventListener(std::string_view type, const platform::runtime::ListenerIdentity& listener) = 0;
};

}  // namespace core::common::api

// A panel's show or hide transition: started once, it reports its finish as an event on itself.
#pragma once

#include "platform/display/EventDispatcher.hpp"

namespace core::panels::transition {

class IPanelTransition : public platform::display::EventDispatcher {
public:
    virtual void start() = 0;
};

}  // namespace core::panels::transition

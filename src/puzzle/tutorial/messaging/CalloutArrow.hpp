// The tutorial view's pointer: an arrow hanging from its target that bounces 30 units along its own axis until
// hidden.
#pragma once

#include "puzzle/widgets/BouncingArrow.hpp"

namespace puzzle::tutorial::messaging {

/// See `widgets::BouncingArrow` for what it owns and how it ends.
class CalloutArrow : public widgets::BouncingArrow {
public:
    static constexpr double BOUNCE_DISTANCE = 30;

    explicit CalloutArrow(const locator::CommonManagers& managers) : BouncingArrow(managers, BOUNCE_DISTANCE) {}
};

}  // namespace puzzle::tutorial::messaging

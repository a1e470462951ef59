/*
 * Makes the four statuses together on first use and hands out references to those single objects,
 * so a status can be compared by its address, as BackgroundAction does.
 */
#include "services/analytics/sdk/AsyncStatus.hpp"

namespace services::analytics::sdk {

struct AsyncStatus::Members {
    AsyncStatus started;
    AsyncStatus completed;
    AsyncStatus canceled;
    AsyncStatus exception;
};

const AsyncStatus::Members& AsyncStatus::members() {
    static const Members made = [] {
        const EnumGate::Opening opening(gate_);
        return Members{AsyncStatus("Started"), AsyncStatus("Completed"), AsyncStatus("Canceled"),
                       AsyncStatus("Exception")};
    }();
    return made;
}

AsyncStatus::AsyncStatus(std::string name, std::int32_t value) : EnumBase(std::move(name), value) {
    // A creation with the gate closed still makes the real members first, then throws. The gate is
    // open while members() builds them, so this branch does not recurse.
    if (!gate_.isOpen()) {
        (void)members();
        EnumGate::refuse();
    }
}

const AsyncStatus& AsyncStatus::Started() {
    return members().started;
}
const AsyncStatus& AsyncStatus::Completed() {
    return members().completed;
}
const AsyncStatus& AsyncStatus::Canceled() {
    return members().canceled;
}
const AsyncStatus& AsyncStatus::Exception() {
    return members().exception;
}

}  // namespace services::analytics::sdk

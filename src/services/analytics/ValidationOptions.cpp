/*
 * The first call to either accessor builds both options together inside a function-local static,
 * and later calls return references into it.
 */
#include "services/analytics/ValidationOptions.hpp"

namespace services::analytics {

struct ValidationOptions::Members {
    ValidationOptions silent;
    ValidationOptions raiseErrors;
};

const ValidationOptions::Members& ValidationOptions::members() {
    static const Members made = [] {
        // The gate has to be open first: shut, the constructor would re-enter members() while this
        // static is still being initialised.
        const sdk::EnumGate::Opening opening(gate_);
        return Members{ValidationOptions("Silent", 1), ValidationOptions("RaiseErrors", 2)};
    }();
    return made;
}

ValidationOptions::ValidationOptions(std::string name, std::int32_t value) : EnumBase(std::move(name), value) {
    if (!gate_.isOpen()) {
        (void)members();
        sdk::EnumGate::refuse();
    }
}

const ValidationOptions& ValidationOptions::Silent() {
    return members().silent;
}
const ValidationOptions& ValidationOptions::RaiseErrors() {
    return members().raiseErrors;
}

}  // namespace services::analytics

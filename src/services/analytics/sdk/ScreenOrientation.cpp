/*
 * Builds five named orientation values once, on first use, and hands out references to them. The
 * accessors go through members(), whose static initialiser opens the gate just while the values
 * are constructed. A constructor call made with the gate closed is refused.
 */
#include "services/analytics/sdk/ScreenOrientation.hpp"

namespace services::analytics::sdk {

struct ScreenOrientation::Members {
    ScreenOrientation none;
    ScreenOrientation landscape;
    ScreenOrientation portrait;
    ScreenOrientation landscapeFlipped;
    ScreenOrientation portraitFlipped;
};

const ScreenOrientation::Members& ScreenOrientation::members() {
    static const Members made = [] {
        const EnumGate::Opening opening(gate_);
        return Members{ScreenOrientation("None"), ScreenOrientation("Landscape"), ScreenOrientation("Portrait"),
                       ScreenOrientation("LandscapeFlipped"), ScreenOrientation("PortraitFlipped")};
    }();
    return made;
}

// While members() runs its initialiser the gate is open, so this check does not call members()
// again from inside its own initialisation.
ScreenOrientation::ScreenOrientation(std::string name, std::int32_t value) : EnumBase(std::move(name), value) {
    if (!gate_.isOpen()) {
        (void)members();
        EnumGate::refuse();
    }
}

const ScreenOrientation& ScreenOrientation::None() {
    return members().none;
}
const ScreenOrientation& ScreenOrientation::Landscape() {
    return members().landscape;
}
const ScreenOrientation& ScreenOrientation::Portrait() {
    return members().portrait;
}
const ScreenOrientation& ScreenOrientation::LandscapeFlipped() {
    return members().landscapeFlipped;
}
const ScreenOrientation& ScreenOrientation::PortraitFlipped() {
    return members().portraitFlipped;
}

}  // namespace services::analytics::sdk

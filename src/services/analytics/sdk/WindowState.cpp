/*
 * Builds the window states together on first use and hands out references to them. The accessors
 * go through members(), which holds the gate open while it constructs; the constructor checks that
 * gate and refuses a creation outside it.
 */
#include "services/analytics/sdk/WindowState.hpp"

namespace services::analytics::sdk {

struct WindowState::Members {
    WindowState fullScreenLandscape;
    WindowState fullScreenPortrait;
    WindowState filled;
    WindowState snapped;
    WindowState window;
    WindowState undefined;
};

const WindowState::Members& WindowState::members() {
    static const Members made = [] {
        // Has to precede the construction below: with the gate shut, the constructor would call
        // members() again while its static is still being initialised, which is undefined
        // behaviour.
        const EnumGate::Opening opening(gate_);
        return Members{WindowState("FullScreenLandscape"),
                       WindowState("FullScreenPortrait"),
                       WindowState("Filled"),
                       WindowState("Snapped"),
                       WindowState("Window"),
                       WindowState("Undefined")};
    }();
    return made;
}

WindowState::WindowState(std::string name, std::int32_t value) : EnumBase(std::move(name), value) {
    // Even a refused creation makes the real members first, so it counts as a first use.
    if (!gate_.isOpen()) {
        (void)members();
        EnumGate::refuse();
    }
}

const WindowState& WindowState::FullScreenLandscape() {
    return members().fullScreenLandscape;
}
const WindowState& WindowState::FullScreenPortrait() {
    return members().fullScreenPortrait;
}
const WindowState& WindowState::Filled() {
    return members().filled;
}
const WindowState& WindowState::Snapped() {
    return members().snapped;
}
const WindowState& WindowState::Window() {
    return members().window;
}
const WindowState& WindowState::Undefined() {
    return members().undefined;
}

}  // namespace services::analytics::sdk

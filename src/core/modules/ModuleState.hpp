// A module's lifecycle state (0 to 5); values outside that range are ignored by the setter.
#pragma once

namespace core::modules {

class ModuleState {
public:
    static constexpr int STATE_CREATED = 0;
    static constexpr int STATE_REGISTRED = 1;
    static constexpr int STATE_INITIALIZING = 2;
    static constexpr int STATE_INITIALIZED = 3;
    static constexpr int STATE_INITIALIZED_WITH_ERRORS = 4;
    static constexpr int STATE_UNREGISTRED = 5;

    [[nodiscard]] int state() const noexcept { return state_; }
    /// Keeps the previous value when `value` is not one of the six states.
    void setState(int value) noexcept;

private:
    int state_ = STATE_CREATED;
};

}  // namespace core::modules

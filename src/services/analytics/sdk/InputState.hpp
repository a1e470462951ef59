// The device's input kinds as a bit set with a name ("Touch|Keyboard"); every member read is a fresh value.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

class InputState : public EnumBase {
public:
    [[nodiscard]] static InputState Undefined() { return {"Undefined", 0}; }
    [[nodiscard]] static InputState Mouse() { return {"Mouse", 1}; }
    [[nodiscard]] static InputState Touch() { return {"Touch", 2}; }
    [[nodiscard]] static InputState Keyboard() { return {"Keyboard", 4}; }

    /// Adds the other's bits and "|" plus its name when they are not all here yet; changes this value in place
    /// and returns it.
    InputState& and_(const InputState& other);

private:
    InputState(std::string name, std::int32_t bits) : EnumBase(std::move(name), bits) {}
};

}  // namespace services::analytics::sdk

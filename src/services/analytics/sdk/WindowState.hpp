// The state of the game's window as the environment reports it: a closed enumeration; only the name matters.
// Its members live for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

class WindowState : public EnumBase {
public:
    [[nodiscard]] static const WindowState& FullScreenLandscape();
    [[nodiscard]] static const WindowState& FullScreenPortrait();
    [[nodiscard]] static const WindowState& Filled();
    [[nodiscard]] static const WindowState& Snapped();
    [[nodiscard]] static const WindowState& Window();
    [[nodiscard]] static const WindowState& Undefined();

protected:
    /// Only the enumeration's first use makes members; any other creation throws AnalyticsException.
    explicit WindowState(std::string name, std::int32_t value = 0);

private:
    struct Members;
    static const Members& members();
    static inline EnumGate gate_{};
};

}  // namespace services::analytics::sdk

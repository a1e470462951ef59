// The screen's orientation as the environment reports it: a closed enumeration; only the name matters.
// Its members live for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

class ScreenOrientation : public EnumBase {
public:
    [[nodiscard]] static const ScreenOrientation& None();
    [[nodiscard]] static const ScreenOrientation& Landscape();
    [[nodiscard]] static const ScreenOrientation& Portrait();
    [[nodiscard]] static const ScreenOrientation& LandscapeFlipped();
    [[nodiscard]] static const ScreenOrientation& PortraitFlipped();

protected:
    /// Only the enumeration's first use makes members; any other creation throws AnalyticsException.
    explicit ScreenOrientation(std::string name, std::int32_t value = 0);

private:
    struct Members;
    static const Members& members();
    static inline EnumGate gate_{};
};

}  // namespace services::analytics::sdk

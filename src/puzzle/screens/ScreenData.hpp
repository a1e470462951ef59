// What the flow hands a screen it opens: the service locator, and the fields some screens read.
#pragma once

#include <cstdint>
#include <string>

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// Opened with as the panel's data; the locator is borrowed.
struct ScreenData {
    locator::CommonManagers* gameContext = nullptr;
    /// Level select: fade the logo in with its intro animation.
    bool showLogoAnimation = false;
    /// The daily leaderboard's day (0: today).
    std::int32_t dayIndex = 0;
    /// The simple-message popup's message.
    std::string messageType;
    /// The stage leaderboard's social-network board key.
    std::string currentLBKey;
};

}  // namespace puzzle::screens

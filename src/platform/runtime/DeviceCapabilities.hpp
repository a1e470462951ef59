// What the device reports about itself: system, screen, language and player.
#pragma once

#include <string>

namespace platform::runtime {

struct DeviceCapabilities {
    std::string os = "Linux";
    /// "Desktop" in a window, "Headless" without one.
    std::string playerType = "Desktop";
    std::string version = "LNX 1,0,0,0";
    std::string language = "en";
    int screenResolutionX = 480;
    int screenResolutionY = 762;
    double screenDPI = 96;

    /// One text with every field, in "key=value" pairs joined by "&", as a capability description.
    [[nodiscard]] std::string description() const {
        return "OS=" + os + "&PT=" + playerType + "&V=" + version + "&L=" + language +
               "&R=" + std::to_string(screenResolutionX) + "x" + std::to_string(screenResolutionY) +
               "&DP=" + std::to_string(static_cast<int>(screenDPI));
    }
};

}  // namespace platform::runtime

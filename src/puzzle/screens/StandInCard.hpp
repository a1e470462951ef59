// The face of a stand-in screen: a dim card with the name of the screen it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"

namespace puzzle::screens {

struct StandInCard {
    static constexpr std::uint32_t kCardColor = 0x1A2430;
    static constexpr std::uint32_t kTextColor = 0xFFFFFF;
    static constexpr double kFontSize = 28;

    /// A new card of that size, its origin at its top-left corner, the name centred on it; the card takes
    /// touches, the name does not.
    [[nodiscard]] static std::shared_ptr<platform::display::Sprite> make(double width, double height,
                                                                         const std::string& name);
};

}  // namespace puzzle::screens

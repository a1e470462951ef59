// The game-over popup's text helpers: the screens' localized text by key and a centred, auto-scaled, untouchable
// label.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "puzzle/screens/LocalText.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens::gameover {

using screens::localText;
/// A new label centred both ways with its pivot at its centre, auto-scaled, taking no touches; the caller owns it.
[[nodiscard]] std::shared_ptr<core::ui::text::VelTextField> makeLabel(double width, double height, std::string text,
                                                                      const std::string& font, double fontSize,
                                                                      std::uint32_t color);

}  // namespace puzzle::screens::gameover

// The game-over popup's text helpers: a localized text by key and a centred, auto-scaled, untouchable label.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens::gameover {

/// The text of the key, with substitutions when asked; empty when there is none (or no text manager).
[[nodiscard]] std::string localText(const locator::CommonManagers& managers, std::string_view key, bool substitutions);
/// A new label centred both ways with its pivot at its centre, auto-scaled, taking no touches; the caller owns it.
[[nodiscard]] std::shared_ptr<core::ui::text::VelTextField> makeLabel(double width, double height, std::string text,
                                                                      const std::string& font, double fontSize,
                                                                      std::uint32_t color);

}  // namespace puzzle::screens::gameover

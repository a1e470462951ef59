// A screen's localized text by key: what every screen shows when the text or the text manager is missing.
#pragma once

#include <string>
#include <string_view>

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// The text of the key, with substitutions when asked; empty (and logged) when there is none, or no text manager.
[[nodiscard]] std::string localText(const locator::CommonManagers& managers, std::string_view key, bool substitutions);

}  // namespace puzzle::screens

/*
 * Looks a key up in the localization manager and turns a missing manager, an empty result or a
 * thrown std::exception alike into an empty string, so callers can use the result without a check.
 */
#include "puzzle/screens/LocalText.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens {

std::string localText(const locator::CommonManagers& managers, std::string_view key, bool substitutions) {
    const auto& texts = managers.localizationManager();
    if (!texts) return {};
    try {
        return texts->getString(key, {}, substitutions).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("Screens: no text for", key, error.what());
        return {};
    }
}

}  // namespace puzzle::screens

// The texts of every screen by key in the player's locale, with en-US behind them and tags filled on request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace pugi {
class xml_node;
}

namespace core::localization {

/// Sends "complete" on itself once the texts are in memory.
class ILocalizationManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.localization::ILocalizationManager";

    /// Starts loading: the fallback table, then the texts of en-US and of the current locale.
    virtual void init() = 0;
    /// Adds every entry of a text table under the locale and registers the locale as supported.
    virtual void addXMLLanguageData(const pugi::xml_node& document, std::string_view locale) = 0;
    /// The text of the id in `lang` (empty: the current locale), falling back to en-US; none when no locale has
    /// it. Throws std::logic_error "Localization module is not initialized" before the texts are in.
    [[nodiscard]] virtual std::optional<std::string> getString(std::string_view id, std::string_view lang = {},
                                                               bool doSubstitutions = false) = 0;
    virtual void defineSubstitution(std::string_view tag, std::optional<std::string> value) = 0;
    [[nodiscard]] virtual const std::string& currentLanguage() const = 0;
    /// Resolves the locale against the supported ones and announces a change on the event bus; loads nothing.
    virtual void setCurrentLanguage(std::string_view locale) = 0;
    [[nodiscard]] virtual const std::string& replacementSeparator() const = 0;
    virtual void setReplacementSeparator(std::string separator) = 0;
    [[nodiscard]] virtual bool initialized() const = 0;
    virtual void setInitialized(bool initialized) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::localization

// The tag table of localized texts: named tags whose values fill the tokens (separator, tag, separator) of a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core::localization {

class ISubstitutionManager {
public:
    static constexpr std::string_view kQualifiedName = "core.localization::ISubstitutionManager";
    virtual ~ISubstitutionManager() = default;

    /// The tag must hold exactly one run of word characters (ASCII letters, digits, underscore); otherwise
    /// std::invalid_argument "SubstitutionManager: bad tag value: " and the tag. A value may be absent.
    virtual void defineSubstitution(std::string_view tag, std::optional<std::string> replacement) = 0;
    /// The text with the tokens of its defined tags filled; tokens of undefined tags stay as written.
    [[nodiscard]] virtual std::string process(std::string_view text) const = 0;
    virtual void setReplacementSeparator(std::string separator) = 0;
    [[nodiscard]] virtual const std::string& replacementSeparator() const = 0;
    /// Drops the tag table.
    virtual void destroy() = 0;
};

}  // namespace core::localization

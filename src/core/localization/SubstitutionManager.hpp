// The tag table with its token rule: the separator, one or more word characters, the separator.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/ISubstitutionManager.hpp"

namespace core::localization {

class SubstitutionManager final : public ISubstitutionManager {
public:
    void defineSubstitution(std::string_view tag, std::optional<std::string> replacement) override;
    /// Tokens are collected left to right without overlap (after a token the search goes on behind its closing
    /// separator); each distinct token, in order of first appearance, is replaced everywhere in the text as it
    /// stands by then, so a token that only a value brought in is filled only if it also stood in the input.
    [[nodiscard]] std::string process(std::string_view text) const override;
    void setReplacementSeparator(std::string separator) override { separator_ = std::move(separator); }
    [[nodiscard]] const std::string& replacementSeparator() const override { return separator_; }
    void destroy() override { substitutions_.clear(); }

    /// The tokens of the text in order, without overlap.
    [[nodiscard]] std::vector<std::string> tokensOf(std::string_view text) const;

private:
    std::string separator_ = "%";
    std::map<std::string, std::optional<std::string>, std::less<>> substitutions_;
};

}  // namespace core::localization

// Reads the two locale file kinds: the per-locale text table and the language fallback table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace core::localization {

class LocaleFiles {
public:
    struct Text {
        std::string key;
        std::string text;
    };

    /// The document of the bytes (a leading byte-order mark honoured, comments dropped); null when they are
    /// not well-formed XML with a root element.
    [[nodiscard]] static std::unique_ptr<pugi::xml_document> parse(std::span<const std::uint8_t> bytes);
    /// Every child of every "Texts" child of the root, in order: its "key" attribute ("" without one) and its
    /// character content, references decoded, trimmed at both ends, each backslash-n a line feed.
    [[nodiscard]] static std::vector<Text> texts(const pugi::xml_node& document);
    /// Every child of the root, in order: its "prefix" and "locale" attributes.
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> fallbacks(const pugi::xml_node& document);
};

}  // namespace core::localization

// The names of the four bitmap fonts in use; the Cyrillic faces replace them for Russian. Process-wide texts.
#pragma once

#include <string>
#include <string_view>

namespace puzzle::constants {

struct FontTypes {
    static inline std::string BOOK = "Gotham-Book-50";
    static inline std::string BOOK_SMALL = "Gotham-Book-20";
    static inline std::string MEDIUM = "Gotham-Medium-50";
    static inline std::string MEDIUM_SMALL = "Gotham-Medium-20";

    /// Whether the language text contains "ru" in any letter case.
    [[nodiscard]] static bool isCyrillicLanguage(std::string_view language);
    /// Writes the HelveticaCyr faces into the four names.
    static void useCyrillicFaces();
};

}  // namespace puzzle::constants

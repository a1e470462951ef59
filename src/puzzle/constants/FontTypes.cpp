/*
 * Detects Russian from a language text and swaps the shared font names, so text set up earlier
 * with a copied name keeps its old face.
 */
#include "puzzle/constants/FontTypes.hpp"

#include <cctype>

namespace puzzle::constants {

bool FontTypes::isCyrillicLanguage(std::string_view language) {
    // Comparing i + 1 with the size avoids subtracting from an unsigned 0 on empty text.
    for (std::size_t i = 0; i + 1 < language.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(language[i])) == 'r' &&
            std::tolower(static_cast<unsigned char>(language[i + 1])) == 'u')
            return true;
    }
    return false;
}

void FontTypes::useCyrillicFaces() {
    BOOK = "HelveticaCyr-Upright-50";
    BOOK_SMALL = "HelveticaCyr-Upright-20";
    MEDIUM = "HelveticaCyr-Bold-50";
    MEDIUM_SMALL = "HelveticaCyr-Bold-20";
}

}  // namespace puzzle::constants

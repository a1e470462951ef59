/*
 * Both number formatters turn their value into text first and pass it to one scanner, which groups
 * each run of digits on its own and copies every other character unchanged. A sign, a point or an
 * exponent mark therefore only separates runs. The sprite tint walks the display tree recursively,
 * and the link opener reports failure through its return value and the log.
 */
#include "puzzle/utils/GameUtility.hpp"

#include "core/common/Logger.hpp"
#include "core/common/util/NumberText.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/runtime/Runtime.hpp"

namespace puzzle::utils {

namespace {

// Compares with the ASCII digits directly, so the result depends on no locale and a negative char
// is simply not a digit.
bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

}  // namespace

std::string GameUtility::groupDigits(std::string_view text, std::string_view delimiter) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isDigit(text[end])) ++end;
        const std::size_t length = end - i;
        for (std::size_t k = 0; k < length; ++k) {
            // length - k is the number of digits still to write. For 1234567 it is 6 at k = 1 and
            // 3 at k = 4, giving 1,234,567; k > 0 keeps a run of 6 from starting with a delimiter.
            if (k > 0 && (length - k) % 3 == 0) out += delimiter;
            out += text[i + k];
        }
        i = end;
    }
    return out;
}

std::string GameUtility::addCommas(double num, std::string_view delimiter) {
    return groupDigits(core::common::util::numberToText(num), delimiter);
}

std::string GameUtility::addBigIntCommas(const core::common::BigInt& num, std::string_view delimiter) {
    return groupDigits(num.toString(), delimiter);
}

void GameUtility::colorAllImagesInSprite(platform::display::Sprite& sprite, std::uint32_t color) {
    for (std::size_t i = 0; i < sprite.numChildren(); ++i) {
        const auto& child = sprite.getChildAt(i);
        // An object that is neither an image nor a sprite fails both casts and is passed over.
        if (auto* image = dynamic_cast<platform::display::Image*>(child.get())) {
            image->setTint(color);
        } else if (auto* inner = dynamic_cast<platform::display::Sprite*>(child.get())) {
            colorAllImagesInSprite(*inner, color);
        }
    }
}

bool GameUtility::openLink(platform::runtime::Runtime* runtime, std::string_view url) {
    if (runtime == nullptr) {
        core::common::Logger::log("GameUtility.openLink: no runtime to open", std::string(url));
        return false;
    }
    if (runtime->system().openURL(url)) return true;
    core::common::Logger::log("GameUtility.openLink: the system did not open", std::string(url));
    return false;
}

}  // namespace puzzle::utils

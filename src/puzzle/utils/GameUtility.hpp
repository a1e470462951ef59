// The game's helpers: digit grouping of plain and big numbers, the seeded shuffle, the tint of a sprite's images
// and outside links; static, stateless, borrowing what they are given.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/BigInt.hpp"
#include "core/common/util/RandomSeed.hpp"

namespace platform::display {
class Sprite;
}
namespace platform::runtime {
class Runtime;
}

namespace puzzle::utils {

class GameUtility {
public:
    /// The number's text (ECMAScript form) with the delimiter after every full group of three digits that has
    /// digits to its left, in every run of digits; 1234567 gives "1,234,567".
    [[nodiscard]] static std::string addCommas(double num, std::string_view delimiter = ",");
    [[nodiscard]] static std::string addBigIntCommas(const core::common::BigInt& num, std::string_view delimiter = ",");
    /// Groups the digit runs of any text the same way.
    [[nodiscard]] static std::string groupDigits(std::string_view text, std::string_view delimiter);

    /// A shuffled copy: for each position i in order, one draw of the seeded generator picks j from i to the end
    /// and swaps; exactly one draw per element.
    template <class T>
    [[nodiscard]] static std::vector<T> shuffleArrayWithSeed(const std::vector<T>& list) {
        std::vector<T> copy = list;
        const std::size_t n = copy.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double r = core::common::util::RandomSeed::random();
            auto j = i + static_cast<std::size_t>(std::floor(r * static_cast<double>(n - i)));
            if (j >= n) j = n - 1;
            std::swap(copy[i], copy[j]);
        }
        return copy;
    }

    /// Tints every image in the sprite's subtree (sprites are visited, other objects left alone); the sprite
    /// itself is not tinted.
    static void colorAllImagesInSprite(platform::display::Sprite& sprite, std::uint32_t color);

    /// Opens an outside link with the runtime's link opener; false (logged) without a runtime or when the system
    /// does not open it.
    static bool openLink(platform::runtime::Runtime* runtime, std::string_view url);
};

}  // namespace puzzle::utils

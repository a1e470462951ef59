// The loading screen's and the stand-ins' overlay pictures, PNG bytes embedded in the executable at build time (cmake/EmbedFiles.cmake).
#pragma once

#include <cstdint>
#include <span>

namespace product::embedded {

/// Views of arrays that live as long as the program.
[[nodiscard]] std::span<const std::uint8_t> loading_screen_logo_png();
[[nodiscard]] std::span<const std::uint8_t> loading_screen_bar_back_png();
[[nodiscard]] std::span<const std::uint8_t> loading_screen_bar_png();
[[nodiscard]] std::span<const std::uint8_t> standin_ad_card_png();
[[nodiscard]] std::span<const std::uint8_t> standin_ad_close_png();

}  // namespace product::embedded

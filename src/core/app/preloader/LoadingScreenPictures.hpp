// The encoded (PNG) pictures of the loading screen, embedded in the application: maker logo, bar back, bar fill.
#pragma once

#include <cstdint>
#include <span>

namespace core::app::preloader {

/// Views of bytes that live as long as the program (embedded arrays); empty views draw nothing.
struct LoadingScreenPictures {
    std::span<const std::uint8_t> logo;
    std::span<const std::uint8_t> barBack;
    std::span<const std::uint8_t> bar;
};

}  // namespace core::app::preloader

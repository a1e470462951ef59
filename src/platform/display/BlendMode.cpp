/*
 * Converts blend modes and texture smoothing to and from their text names; both pairs round-trip,
 * and the value a reader falls back to is the one its writer handles after the switch.
 */
#include "platform/display/BlendMode.hpp"

namespace platform::display {

// The match is exact and case-sensitive: "Add" gives Auto, just as "auto" does by passing every
// test.
BlendMode blendModeFromName(std::string_view name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "none") return BlendMode::None;
    return BlendMode::Auto;
}

std::string_view blendModeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal:
            return "normal";
        case BlendMode::Add:
            return "add";
        case BlendMode::Multiply:
            return "multiply";
        case BlendMode::None:
            return "none";
        case BlendMode::Auto:
            break;
    }
    return "auto";
}

// An empty or unknown name gives Bilinear, so "bilinear" needs no test of its own.
TextureSmoothing smoothingFromName(std::string_view name) {
    if (name == "none") return TextureSmoothing::None;
    if (name == "trilinear") return TextureSmoothing::Trilinear;
    return TextureSmoothing::Bilinear;
}

std::string_view smoothingName(TextureSmoothing smoothing) {
    switch (smoothing) {
        case TextureSmoothing::None:
            return "none";
        case TextureSmoothing::Trilinear:
            return "trilinear";
        case TextureSmoothing::Bilinear:
            break;
    }
    return "bilinear";
}

}  // namespace platform::display

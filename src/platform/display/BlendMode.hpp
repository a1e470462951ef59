// How a display object's pixels combine with what is below; and the subtree colour filter.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::display {

/// Auto takes the parent's mode. Multiply multiplies the colours below by the object's colours.
enum class BlendMode : std::uint8_t { Auto, Normal, Add, Multiply, None };

/// "auto", "normal", "add", "multiply", "none"; unknown names give Auto.
[[nodiscard]] BlendMode blendModeFromName(std::string_view name);
[[nodiscard]] std::string_view blendModeName(BlendMode mode);

/// Texture sampling: "none" (nearest), "bilinear", "trilinear" (bilinear here; no mipmaps).
enum class TextureSmoothing : std::uint8_t { None, Bilinear, Trilinear };
[[nodiscard]] TextureSmoothing smoothingFromName(std::string_view name);
[[nodiscard]] std::string_view smoothingName(TextureSmoothing smoothing);

/// Applied to a whole subtree: Black draws every pixel black keeping its alpha; Tint multiplies
/// every colour by `color` (0xRRGGBB). An inner filter replaces an outer one.
struct ColorFilter {
    enum class Mode : std::uint8_t { Black, Tint };
    Mode mode = Mode::Black;
    std::uint32_t color = 0x000000;

    [[nodiscard]] static ColorFilter black() { return {Mode::Black, 0}; }
    [[nodiscard]] static ColorFilter tint(std::uint32_t rgb) { return {Mode::Tint, rgb & 0xFFFFFFu}; }
    friend bool operator==(const ColorFilter&, const ColorFilter&) = default;
};

}  // namespace platform::display

// An RGBA8 picture in memory (straight alpha, rows top to bottom); the tools' common pixel currency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

/// Owns its pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    [[nodiscard]] std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }

    /// Copies `source` with its top-left corner at (x, y); the caller keeps it inside.
    void blit(const Picture& source, int x, int y);
    /// Repeats the outermost rows and columns of the rectangle (x, y, w, h) `margin` pixels outward.
    void extrude(int x, int y, int w, int h, int margin);
    /// Gives fully transparent pixels the colour of an opaque neighbour (up to `passes` pixels away), so that
    /// filtering at a picture's edge blends toward its own colour instead of black.
    void bleedColors(int passes);
    /// Writes a PNG (cairo); throws std::runtime_error when the file cannot be written.
    void savePng(const std::string& path) const;
};

}  // namespace tools

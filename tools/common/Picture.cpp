/*
 * Pixel work on one RGBA buffer: copying pictures in, spreading edges and colours outward, and
 * saving. `extrude` works on pixels already in place, so it comes after `blit`.
 */
#include "common/Picture.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tools {

// Overwrites whole pixels, alpha included; nothing is blended or clipped.
void Picture::blit(const Picture& source, int x, int y) {
    for (int row = 0; row < source.height; ++row)
        std::memcpy(at(x, y + row), source.at(0, row), static_cast<std::size_t>(source.width) * 4);
}

// Columns first, then rows that include the new columns, which fills the corners too. With x = 1,
// w = 4 and margin 1, column 1 goes to 0 and column 4 to 5, then rows of 6 pixels are copied up
// and down. Copies that would leave the picture are dropped.
void Picture::extrude(int x, int y, int w, int h, int margin) {
    for (int m = 1; m <= margin; ++m) {
        for (int row = y; row < y + h; ++row) {
            if (x - m >= 0) std::memcpy(at(x - m, row), at(x, row), 4);
            if (x + w - 1 + m < width) std::memcpy(at(x + w - 1 + m, row), at(x + w - 1, row), 4);
        }
    }
    for (int m = 1; m <= margin; ++m) {
        const int left = std::max(0, x - margin);
        const int span = std::min(width, x + w + margin) - left;
        if (y - m >= 0) std::memcpy(at(left, y - m), at(left, y), static_cast<std::size_t>(span) * 4);
        if (y + h - 1 + m < height)
            std::memcpy(at(left, y + h - 1 + m), at(left, y + h - 1), static_cast<std::size_t>(span) * 4);
    }
}

void Picture::bleedColors(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads the old pixels and writes to a copy, so colour moves exactly one pixel a
        // pass, whatever the scan order.
        std::vector<std::uint8_t> next = rgba;
        bool changed = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Only pixels with all four bytes zero are filled; a transparent pixel with a
                // colour counts as done.
                if (at(x, y)[3] != 0 || (at(x, y)[0] | at(x, y)[1] | at(x, y)[2]) != 0) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::uint8_t* n = at(nx, ny);
                        if (n[3] == 0 && (n[0] | n[1] | n[2]) == 0) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += n[c];
                        ++count;
                    }
                }
                if (count == 0) continue;
                std::uint8_t* out = next.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                // The average of the coloured neighbours: 200 and 101 give 150. At least 1,
                // because a black result would look unfilled to the next pass.
                for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::max(1, sum[c] / count));
                changed = true;
            }
        }
        rgba.swap(next);
        if (!changed) break;
    }
}

void Picture::savePng(const std::string& path) const {
    // Cairo gets at least 1 x 1, so an empty picture becomes one transparent pixel.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = at(x, y);
            const std::uint32_t a = p[3];
            // ARGB32 wants colours multiplied by alpha, here with rounding: 200 at alpha 128
            // becomes 100.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // Thrown only after the surface is destroyed, so a failed write does not leak it.
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace tools

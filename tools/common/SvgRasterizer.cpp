/*
 * Parses the SVG, lets librsvg draw it on a transparent cairo surface, then converts the pixels to
 * the straight alpha that Picture holds. The C objects are released by hand, so every exit has to
 * free what exists at that point.
 */
#include "common/SvgRasterizer.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

namespace tools {

Picture SvgRasterizer::rasterize(std::string_view svg, int width, int height, const std::string& what) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &error);
    if (handle == nullptr) {
        // Copied before the error that owns the text is freed.
        const std::string message = error != nullptr ? error->message : "unknown error";
        if (error != nullptr) g_error_free(error);
        throw std::runtime_error(what + ": " + message);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Both are finished with whether or not the drawing worked, so they are released ahead of the
    // check.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (drawn == FALSE) {
        const std::string message = error != nullptr ? error->message : "unknown error";
        if (error != nullptr) g_error_free(error);
        cairo_surface_destroy(surface);
        throw std::runtime_error(what + ": " + message);
    }
    // Cairo may hold back drawing; the flush makes the pixel memory current before it is read.
    cairo_surface_flush(surface);
    Picture picture(width, height);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* out = picture.at(x, y);
            // Undoes the multiplication by alpha, rounded: 100 at alpha 128 becomes 199. Alpha 0
            // has no colour to recover and would divide by zero; the cap keeps rounding excess
            // within a byte.
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

}  // namespace tools

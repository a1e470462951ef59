// One placed glyph of a layout: the glyph, its pixel position in the box and the pixel size of a font unit.
#pragma once

#include <memory>

#include "core/ui/text/VelBitmapChar.hpp"

namespace core::ui::text {

/// Holds its glyph shared; a layout's locations are valid until the next layout on the same font.
struct VelCharLocation {
    explicit VelCharLocation(std::shared_ptr<VelBitmapChar> glyph = nullptr) : charRef(std::move(glyph)) {}

    std::shared_ptr<VelBitmapChar> charRef;
    double x = 0;
    double y = 0;
    double scale = 1;
};

}  // namespace core::ui::text

// A colour transform of the classic display list: per channel, value * multiplier + offset; a plain value.
#pragma once

namespace platform::native {

struct NativeColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    friend bool operator==(const NativeColorTransform&, const NativeColorTransform&) = default;
};

}  // namespace platform::native

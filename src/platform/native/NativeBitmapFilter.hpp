// Filters of the classic display list: a base for the filter list and the colour-matrix filter; plain values
// that objects share through their filter lists.
#pragma once

#include <array>
#include <string>

namespace platform::native {

/// One entry of a display object's filter list.
class NativeBitmapFilter {
public:
    NativeBitmapFilter() = default;
    NativeBitmapFilter(const NativeBitmapFilter&) = default;
    NativeBitmapFilter& operator=(const NativeBitmapFilter&) = default;
    NativeBitmapFilter(NativeBitmapFilter&&) = default;
    NativeBitmapFilter& operator=(NativeBitmapFilter&&) = default;
    virtual ~NativeBitmapFilter() = default;

    /// The text form used by the debug output: "[object ClassName]".
    [[nodiscard]] virtual std::string toString() const = 0;
};

/// Recolours each pixel by a 4 x 5 matrix, row by row for red, green, blue and alpha: a channel becomes
/// m[0] * red + m[1] * green + m[2] * blue + m[3] * alpha + m[4] (channels 0 to 255). The default keeps
/// every pixel as it is.
class NativeColorMatrixFilter final : public NativeBitmapFilter {
public:
    using Matrix = std::array<double, 20>;
    static constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    NativeColorMatrixFilter() = default;
    explicit NativeColorMatrixFilter(const Matrix& values) : matrix(values) {}

    Matrix matrix = kIdentity;

    [[nodiscard]] std::string toString() const override { return "[object NativeColorMatrixFilter]"; }
};

}  // namespace platform::native

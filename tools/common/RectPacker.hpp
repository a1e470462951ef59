// Places rectangles on the smallest power-of-two page that holds them all (stb_rect_pack, skyline).
#pragma once

#include <optional>
#include <vector>

namespace tools {

class RectPacker {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Placement {
        int x = 0;
        int y = 0;
    };
    struct Page {
        int width = 0;
        int height = 0;
        /// One per input size, in input order.
        std::vector<Placement> placements;
    };

    /// Tries pages from 64 x 64 upward, width first, up to `maxSide`; nothing when even that is too small.
    [[nodiscard]] static std::optional<Page> pack(const std::vector<Size>& sizes, int maxSide);
};

}  // namespace tools

// The two axes a tile list or scroller moves along.
#pragma once

#include <string_view>

namespace core::ui::tileList {

struct VelOrientationType {
    static constexpr std::string_view HORIZONTAL = "veltilelistorientationtype.horizontal";
    static constexpr std::string_view VERTICAL = "veltilelistorientationtype.vertical";
};

}  // namespace core::ui::tileList

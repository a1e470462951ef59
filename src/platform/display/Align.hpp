// How a thing lines up in a box, on each axis: text in its box, a pivot on an object's bounds.
#pragma once

#include <cstdint>

namespace platform::display {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

}  // namespace platform::display

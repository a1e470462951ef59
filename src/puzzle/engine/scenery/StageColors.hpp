// Reads a table indexed by the stage colour index without leaving it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace puzzle::engine::scenery {

/// An index outside the table takes its nearest end, so a bad level record cannot read past it.
template <class T, std::size_t N>
[[nodiscard]] constexpr T byColorIndex(const std::array<T, N>& table, std::int32_t index) {
    if (index < 0) return table.front();
    if (static_cast<std::size_t>(index) >= N) return table.back();
    return table[static_cast<std::size_t>(index)];
}

}  // namespace puzzle::engine::scenery

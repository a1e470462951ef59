// The tutorial level ids the tutorial script acts on.
#pragma once

#include <cstdint>

namespace puzzle::tutorial {

/// Ids as a level's FUELevelID element gives them.
struct FUELevelIDs {
    /// The first tutorial level, run by the script's five lessons.
    static constexpr std::int32_t TUTORIAL_LEVEL_1 = 1;
};

}  // namespace puzzle::tutorial

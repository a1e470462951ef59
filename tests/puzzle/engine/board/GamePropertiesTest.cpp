// The game's fixed numbers.
#include <gtest/gtest.h>

#include "puzzle/engine/board/GameProperties.hpp"

namespace {

using puzzle::engine::board::GameProperties;

TEST(GamePropertiesTest, ExtraMovePacks) {
    // The parentheses around the array keep the macro from splitting the braced list at its
    // commas.
    EXPECT_EQ(GameProperties::EXTRA_MOVES_PACK_SIZES, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(GameProperties::NUM_STAGES - 1, 4);
}

}  // namespace

// The game's event and its fixed numbers.
#include <gtest/gtest.h>

#include <memory>

#include "puzzle/engine/board/GameEvent.hpp"
#include "puzzle/engine/board/GameProperties.hpp"

namespace {

using puzzle::engine::board::GameEvent;
using puzzle::engine::board::GameProperties;

// The constructor takes type, data and bubbling in that order, and the last two may be left out:
// the plain event then carries empty data and does not bubble.
TEST(GameEventTest, DataComesBeforeBubblesAndACloneKeepsBoth) {
    const GameEvent plain(GameEvent::UNDO_BUTTON_CLICKED);
    EXPECT_FALSE(plain.data().has_value());
    EXPECT_FALSE(plain.bubbles());
    const auto record = std::make_shared<int>(2);
    const GameEvent granted(GameEvent::EXTRA_MOVES_GRANTED, record, true);
    const auto copy = granted.clone();
    EXPECT_EQ(copy->type(), "extraMovesGranted");
    EXPECT_TRUE(copy->bubbles());
    // The cast must name exactly the stored type, or any_cast throws. Comparing the pointers shows
    // that the clone shares the record instead of copying the number 2.
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(copy->data()), record);
}

TEST(GameEventTest, ExtraMovePacks) {
    EXPECT_EQ(GameProperties::EXTRA_MOVES_PACK_SIZES, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(GameProperties::NUM_STAGES - 1, 4);
}

}  // namespace

// The game's event: data before the bubbles flag, and a clone that keeps both.
#include <gtest/gtest.h>

#include <memory>

#include "puzzle/events/GameEvent.hpp"

namespace {

using puzzle::events::GameEvent;

TEST(GameEventTest, DataComesBeforeBubblesAndACloneKeepsBoth) {
    const GameEvent plain(GameEvent::UNDO_BUTTON_CLICKED);
    EXPECT_FALSE(plain.data().has_value());
    EXPECT_FALSE(plain.bubbles());
    const auto record = std::make_shared<int>(2);
    const GameEvent granted(GameEvent::EXTRA_MOVES_GRANTED, record, true);
    const auto copy = granted.clone();
    EXPECT_EQ(copy->type(), "extraMovesGranted");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(copy->data()), record);
}

}  // namespace

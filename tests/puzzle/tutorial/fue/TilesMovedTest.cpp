// The counter of the marked tiles still to push: which lines the first update shows, the ghost of the old number
// only between two counts above 0, the number rising into place, and nothing running after destroy().
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"

namespace fue_test {
namespace {

using core::ui::text::VelTextField;
using puzzle::tutorial::fue::FUETilesMovedUI;

std::shared_ptr<FUETilesMovedUI> makeCounter(WidgetWorld& world) {
    auto counter = std::make_shared<FUETilesMovedUI>(world.data.locator());
    counter->initialize();
    world.parent->addChild(counter);
    return counter;
}

/// The children beyond the three lines: the fading copies of old numbers.
std::vector<std::shared_ptr<VelTextField>> ghostsOf(const FUETilesMovedUI& counter) {
    std::vector<std::shared_ptr<VelTextField>> ghosts;
    for (std::size_t i = 0; i < counter.numChildren(); ++i) {
        auto field = std::dynamic_pointer_cast<VelTextField>(counter.getChildAt(i));
        if (field && field != counter.nameText() && field != counter.valueText() && field != counter.releaseText())
            ghosts.push_back(field);
    }
    return ghosts;
}

TEST(TilesMoved, BeforeTheFirstUpdateAllThreeLinesShowWithAnEmptyNumber) {
    WidgetWorld world;
    auto counter = makeCounter(world);
    // The start value again changes nothing either.
    counter->updateText(-1);
    EXPECT_TRUE(counter->nameText()->visible);
    EXPECT_TRUE(counter->valueText()->visible);
    EXPECT_TRUE(counter->releaseText()->visible);
    EXPECT_EQ(counter->valueText()->text(), "");
    EXPECT_EQ(counter->nameText()->text(), " to push");
    EXPECT_EQ(counter->releaseText()->text(), "Now let go!");
    EXPECT_EQ(counter->cachedNumLeft(), -1);
    EXPECT_FALSE(counter->touchable);
}

TEST(TilesMoved, EachCountShowsItsLinesAndAGhostOnlyBetweenTwoCountsAboveZero) {
    struct Case {
        const char* what;
        std::vector<int> counts;
        bool countShows;
        /// The text of the old number's copy, or none.
        const char* ghost;
        /// Whether the last update makes the number rise into place.
        bool rises;
    };
    for (const Case& c : {
             Case{"the first update above 0", {3}, true, nullptr, true},
             Case{"the first update at 0", {0}, false, nullptr, false},
             Case{"the first update below 0", {-2}, false, nullptr, false},
             Case{"3 then 0", {3, 0}, false, nullptr, false},
             Case{"0 then 2", {0, 2}, true, nullptr, true},
             Case{"3 then 2", {3, 2}, true, "3", true},
             Case{"2 then 5", {2, 5}, true, "2", true},
             Case{"2 then 2", {2, 2}, true, nullptr, false},
         }) {
        SCOPED_TRACE(c.what);
        WidgetWorld world;
        auto counter = makeCounter(world);
        for (std::size_t i = 0; i + 1 < c.counts.size(); ++i) {
            counter->updateText(c.counts[i]);
            world.run(1);
        }
        const double restY = counter->valueText()->y;
        counter->updateText(c.counts.back());
        EXPECT_EQ(counter->cachedNumLeft(), c.counts.back());
        EXPECT_EQ(counter->nameText()->visible, c.countShows);
        EXPECT_EQ(counter->valueText()->visible, c.countShows);
        EXPECT_EQ(counter->releaseText()->visible, !c.countShows);
        if (c.countShows) {
            EXPECT_EQ(counter->valueText()->text(), std::to_string(c.counts.back()));
        }

        const auto ghosts = ghostsOf(*counter);
        ASSERT_EQ(ghosts.size(), c.ghost != nullptr ? 1U : 0U);
        if (c.rises) {
            EXPECT_DOUBLE_EQ(counter->valueText()->y, restY + FUETilesMovedUI::kValueRise);
            EXPECT_DOUBLE_EQ(counter->valueText()->alpha, 0);
        } else {
            EXPECT_DOUBLE_EQ(counter->valueText()->y, restY);
        }
        if (c.ghost != nullptr) {
            const auto& ghost = ghosts.front();
            EXPECT_EQ(ghost->text(), c.ghost);
            EXPECT_DOUBLE_EQ(ghost->y, restY);
            EXPECT_DOUBLE_EQ(ghost->x, counter->valueText()->x);
            EXPECT_EQ(ghost->fontSize(), counter->valueText()->fontSize());
            world.run(0.2);
            EXPECT_LT(ghost->y, restY);
            EXPECT_GT(ghost->alpha, 0);
            EXPECT_LT(ghost->alpha, 1);
        }
        world.run(0.45);
        // Settled: the number in place and opaque, the ghost gone.
        EXPECT_NEAR(counter->valueText()->y, restY, 1e-9);
        if (c.countShows) {
            EXPECT_NEAR(counter->valueText()->alpha, 1, 1e-9);
        }
        EXPECT_TRUE(ghostsOf(*counter).empty());
    }
}

TEST(TilesMoved, ANewCountDuringTheRiseStartsItAgainFromBelow) {
    WidgetWorld world;
    auto counter = makeCounter(world);
    counter->updateText(4);
    world.run(1);
    const double restY = counter->valueText()->y;
    counter->updateText(3);
    world.run(0.2);
    counter->updateText(2);
    // The ghost of 3 starts from the number's resting place, not from where the rise had got to.
    const auto ghosts = ghostsOf(*counter);
    ASSERT_EQ(ghosts.size(), 2U);
    EXPECT_EQ(ghosts.back()->text(), "3");
    EXPECT_DOUBLE_EQ(ghosts.back()->y, restY);
    EXPECT_DOUBLE_EQ(counter->valueText()->y, restY + FUETilesMovedUI::kValueRise);
    world.run(0.45);
    EXPECT_NEAR(counter->valueText()->y, restY, 1e-9);
    EXPECT_TRUE(ghostsOf(*counter).empty());
}

TEST(TilesMoved, NothingRunsAfterDestroy) {
    WidgetWorld world;
    auto counter = makeCounter(world);
    counter->updateText(3);
    world.run(0.5);
    counter->updateText(2);  // a ghost fading and the number rising
    world.run(0.1);
    std::weak_ptr<VelTextField> ghost = ghostsOf(*counter).front();
    counter->destroy();
    EXPECT_EQ(world.parent->numChildren(), 0U);
    EXPECT_TRUE(counter->isDisposed());
    EXPECT_FALSE(world.data.tweens->isTweening(counter->valueText()));
    world.run(1);
    counter->updateText(7);
    counter->initialize();
    counter->destroy();
    world.run(1);
    EXPECT_EQ(counter->cachedNumLeft(), 2);
    EXPECT_EQ(counter->numChildren(), 0U);
    EXPECT_TRUE(ghost.expired());
}

}  // namespace
}  // namespace fue_test

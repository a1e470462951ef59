// The level-select entries in each state and the butterfly drawn headless with the build's atlas, movies and
// fonts, after their intros.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "puzzle/screens/levelselect/Butterfly.hpp"
#include "puzzle/screens/levelselect/ButterflyDirector.hpp"
#include "puzzle/screens/levelselect/DailyChallengeButton.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"
#include "puzzle/screens/levelselect/StageButtonWorld.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace levelselect_test {
namespace {

using puzzle::screens::levelselect::ButterflyDirector;
using puzzle::screens::levelselect::DailyChallengeButton;
using puzzle::screens::levelselect::StageButton;

// The window counts in each case prove that something was drawn before the golden is compared, so
// an empty picture fails even if the golden itself were empty.
TEST(StageButtonRender, OneEntryPerState) {
    struct Case {
        const char* golden;
        std::vector<std::string> bests;
        std::vector<int> daysCompleted;
        std::size_t entry;
    };
    const std::vector<std::string> pastFour = {"10000", "300000", "250000", "20000000"};
    const std::vector<Case> cases = {
        {"entry_locked", {}, {}, 2},
        {"entry_next", {"4321"}, {}, 1},
        {"entry_new", {}, {}, 0},
        {"entry_played", {"12345"}, {}, 0},
        {"entry_daily_next", {"10000", "300000", "250000"}, {}, 4},
        {"entry_daily_new", pastFour, {1, 3}, 4},
        {"entry_daily_played", pastFour, {0, 2}, 4},
    };
    // The zone is set once, ahead of the worlds, and stays in force until the last one is gone, so
    // the days saved and the day read as today are judged in the same zone.
    puzzledata_test::ScopedTimeZone utc("UTC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        render_test::Canvas canvas(320, 100);
        // The world makes its art on the canvas that later draws it. Being declared after the
        // canvas, it is also destroyed before it.
        StageButtonWorld w(&canvas.context());
        // Progress has to be saved before the entry is made, because `make` hands the entry its
        // level data as it stands at that moment.
        w.progress(c.bests, c.daysCompleted);
        const std::shared_ptr<StageButton> entry =
            c.entry == 4 ? w.make<DailyChallengeButton>(c.entry, 160, 55) : w.make<StageButton>(c.entry, 160, 55);
        entry->playIntroAnimation(0);
        // This is well beyond the slowest part of an intro, so the picture holds still.
        w.run(2.5);
        canvas.draw(*w.root, 0x101018);
        // The backing lights the middle of the picture.
        int lit = 0;
        // The window is 240 by 50, or 12000 pixels. The background's blue is 0x18, under the 0x30
        // limit, so bare background counts as nothing.
        for (int y = 30; y < 80; ++y)
            for (int x = 40; x < 280; ++x) lit += (canvas.pixel(x, y) & 0xFF) > 0x30 ? 1 : 0;
        EXPECT_GT(lit, 2000) << "the entry is drawn";
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden));
    }
}

TEST(StageButtonRender, TheButterflyInFlight) {
    render_test::Canvas canvas(120, 120);
    StageButtonWorld w(&canvas.context());
    ScriptedRandom random;
    // These draws are used up in order and later ones give 0.5, which makes the flight the same on
    // each run.
    random.values = {0.999, 0.7, 0.5, 0.5, 0, 0.5};
    const auto director = std::make_shared<ButterflyDirector>(w.locator(), &random);
    w.root->addChild(director);
    director->initialize();
    // Past the intro to where the flap opens the wings again.
    w.run(0.98);
    auto& butterfly = *director->butterflies().at(0);
    // The picture depends on the animation being played, so a different one stops the test here.
    ASSERT_EQ(butterfly.armature()->lastAnimationName(), "normal");
    // The flight's own position is overwritten after the last frame, which centres the butterfly
    // in the 120 by 120 canvas.
    butterfly.x = 60;
    butterfly.y = 60;
    canvas.draw(*w.root, 0x101018);
    int pink = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 100; ++x) {
            const auto p = canvas.pixel(x, y);
            // Strong red and blue with weak green counts as pink. The background 0x101018 fails on
            // red, and white would fail on green.
            pink += ((p >> 16) & 0xFF) > 0x60 && (p & 0xFF) > 0x40 && ((p >> 8) & 0xFF) < 0x40 ? 1 : 0;
        }
    EXPECT_GT(pink, 400) << "open pink wings";
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "butterfly"));
}

}  // namespace
}  // namespace levelselect_test

// The daily flight page and the objective popup drawn headless with the build's atlas, movies and fonts: the page
// on 29 December selected with the day before completed, and the popup over nothing on that day.
#include <gtest/gtest.h>

#include "DailyWorld.hpp"
#include "core/common/BigInt.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace daily_test {
namespace {

using core::common::BigInt;
using puzzledata_test::ScopedTimeZone;

TEST(DailyRender, ThePageWithOneCompletedDay) {
    ScopedTimeZone zone{"UTC"};
    render_test::Canvas canvas(480, 762);
    DailyWorld w(levelFile(), &canvas.context());
    ShippedFonts fonts(w.atlas);
    w.days()[4]->saveScore(BigInt(2000000));
    auto& page = w.buildPage();
    page.appear();
    w.run(0.7);
    page.calendar()->selectDayByIndex(3);
    w.run(1.0);
    canvas.draw(*w.stage, 0x1A0F40);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "daily_page_completed_day"));
}

TEST(DailyRender, TheObjectivePopup) {
    ScopedTimeZone zone{"UTC"};
    render_test::Canvas canvas(480, 762);
    DailyWorld w(levelFile(), &canvas.context());
    ShippedFonts fonts(w.atlas);
    const auto& day = w.days()[2];
    w.dm().setCurrentDailyChallengeData(day);
    w.dm().setCurrentLevelData("DailyChallenge", day->levelDataIndex());
    const auto popup = w.openPopup();
    ASSERT_NE(popup, nullptr);
    w.run(1.2);
    canvas.draw(*w.stage, 0x2E6B8F);
    // The scrim darkens the corners.
    EXPECT_LT((canvas.pixel(6, 6) >> 16) & 0xFF, 0x30u);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "daily_objective_popup"));
}

}  // namespace
}  // namespace daily_test

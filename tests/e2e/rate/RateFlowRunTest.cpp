// The rate popup as the flow opens it over game over, for a player with twelve levels finished: a finger slides over
// the stars and lifts on the fourth, YES opens the store page in the player's language, and the store keeps the
// question as used after a fresh start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ui/text/VelTextField.hpp"
#include "platform/runtime/SystemServices.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/screens/PopupWorld.hpp"
#include "puzzle/screens/rate/RateGamePopup.hpp"

namespace {

using platform::display::TouchPhase;
using puzzle::screens::rate::RateGamePopup;

TEST(RateFlowRun, GameOverThenTheRatePopupAndTheFourthStarLeadsToTheStore) {
    popup_test::PopupWorld w("de-DE");
    w.start();
    w.flow.data.texts->setCurrentLanguage("de-DE");
    w.dm().playerData()->setNumLevelsFinishedInLifetime(12);
    w.flow.send("openGameOverPopup");
    // The game-over popup's rule, once its appear is complete.
    w.flow.send("openRateGamePopup");
    const auto popup = std::dynamic_pointer_cast<RateGamePopup>(w.flow.director().getPanelByKey("RateGamePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(w.flow.director().getPanelByKey("GameOverPopup"), nullptr) << "game over stays underneath";
    EXPECT_EQ(w.flow.analytics->names("page").back(), "RateGamePopup");

    w.run(3.9);
    ASSERT_EQ(popup->starRectangles().size(), 5u);
    const auto centre = [&](int i) {
        const auto& r = popup->starRectangles()[static_cast<std::size_t>(i)];
        return platform::geom::Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    w.touches.enqueue(1, TouchPhase::Began, centre(0).x, centre(0).y);
    for (int i = 1; i <= 4; ++i) {
        w.run(0.05);
        w.touches.enqueue(1, TouchPhase::Moved, centre(i).x, centre(i).y);
    }
    w.run(0.05);
    w.touches.enqueue(1, TouchPhase::Moved, centre(3).x, centre(3).y);
    w.run(0.05);
    w.touches.enqueue(1, TouchPhase::Ended, centre(3).x, centre(3).y);
    w.run(0.05);
    EXPECT_TRUE(popup->isRatingChosen());
    EXPECT_EQ(popup->starIndex(), 3);

    w.run(1.0);
    EXPECT_EQ(popup->header()->text(), w.flow.data.texts->texts["rateGame_submitStoreRating"]);
    w.tap(popup->yesButton());
    const auto& links = dynamic_cast<platform::runtime::FakeSystemServices&>(w.flow.data.runtime->system()).openedLinks;
    EXPECT_EQ(links,
              std::vector<std::string>{std::string(puzzle::constants::PlatformProperties::GAME_STORE_URL) + "&hl=de"});
    w.run(1.0);
    EXPECT_EQ(w.flow.director().getPanelByKey("RateGamePopup"), nullptr) << "gone";
    EXPECT_NE(w.flow.director().getPanelByKey("GameOverPopup"), nullptr);

    const auto stored = w.flow.data.stored("playerData");
    ASSERT_TRUE(stored.has_value());
    const auto* text = std::get_if<std::string>(&*stored);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(nlohmann::json::parse(*text).value("rateGameState", -1), 2);
}

}  // namespace

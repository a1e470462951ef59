// Out of moves, the extra-moves offer, granted and declined packs, the level end and its analytics, the
// tutorial-level end and the pause popup's hiding of the content.
#include <gtest/gtest.h>

#include "platform/trace/Trace.hpp"
#include "support/PanelWorld.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/PlayerData.hpp"

namespace gamepanel_test {
namespace {

using puzzle::events::ExtraMovesGrantedData;

// Used both as the score the board reports and as the value the data manager is expected to hold
// once the panel has taken it over.
const core::common::BigInt kBigScore(100000000);

/// A stage whose moves are used up, the offer unlocked and a score that earns it.
class OutOfMoves : public ::testing::Test {
protected:
    // The unlock and the score are set before opening, and the moves are used up after it, so the
    // level starts normally. The state is still playing on return: the offer opens when the test
    // calls onMergingSequenceFinish. The reference is to the panel owned by the world and lasts as
    // long as the world keeps it.
    GamePanel& openWithOffer(std::string_view type = "Stage", std::int32_t index = 0) {
        world.unlockExtraMoves();
        world.board->tilesScore = kBigScore;
        auto& panel = world.open(type, index);
        world.useUpMoves();
        return panel;
    }
    // Searches the whole log and not just the part after a mark, so a false result also rules out
    // the time while the panel was opening.
    [[nodiscard]] bool logged(const std::string& line) const {
        return std::find(world.log.begin(), world.log.end(), line) != world.log.end();
    }

    PanelWorld world;
};

TEST_F(OutOfMoves, WithoutTheOfferTheLevelEndsAtOnce) {
    world.board->tilesScore = kBigScore;
    auto& panel = world.open();  // stage 1 never won: extra moves are locked
    world.useUpMoves();
    const auto mark = world.log.size();
    panel.onMergingSequenceFinish(true);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
    EXPECT_EQ(world.dm().score().toString(), kBigScore.toString());
    const Log after = world.logFrom(mark);
    // Guards the reads of the first and last entries below.
    ASSERT_GE(after.size(), 4u);
    // The score is fetched from the board before anything else, so the end of the level is judged
    // and reported with the final value.
    EXPECT_EQ(after.front(), "board.score");
    EXPECT_FALSE(logged("analytics.page OutOfMoves"));
    EXPECT_FALSE(logged("bus openOutOfMovesPopup"));
    EXPECT_TRUE(logged("bus openGameOverPopup"));
    // The notices of the sequence still follow the end.
    EXPECT_EQ(after.back(), "bus onMergingSequenceFinish");
}

TEST_F(OutOfMoves, ALevelWithoutAMoveLimitNeverRunsOut) {
    auto& panel = world.open();
    // An allowance of 0 stands for no limit. Taken as a plain count, 0 allowed and 40 made would
    // look like a level long out of moves.
    world.dm().setNumMovesAllowed(0);
    world.dm().setNumMovesMade(40);
    panel.onMergingSequenceFinish(false);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_PLAYING);
}

TEST_F(OutOfMoves, TheOfferStopsInputSlidesTheBoardAndAsksForTheBanner) {
    auto& panel = openWithOffer();
    const auto mark = world.log.size();
    panel.onMergingSequenceFinish(true);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_OUT_OF_MOVES);
    EXPECT_FALSE(panel.canBoardReceiveInput());
    // The page is reported first, then the HUD and the board make room, and the banner is asked
    // for after that. The notices of the sequence come last, as they do without an offer, so the
    // overlay, the script and the bus hear of it when the state has already changed.
    EXPECT_EQ(world.logFrom(mark),
              (Log{"board.score", "analytics.page OutOfMoves", "gameUI.onOutOfMoves", "board.tweenY 245 0.7 0.1",
                   "script.showOutOfMovesPopupFUE", "bus openOutOfMovesPopup", "fueUI.onMergingSequenceFinish",
                   "script.onMergingSequenceFinish true", "bus onMergingSequenceFinish"}));
    const auto& page = world.analytics->calls.back();
    EXPECT_EQ(page.name, "OutOfMoves");
    // The page carries the same payload as a level end. It can be compared after the fact because
    // nothing it is made from has changed since.
    EXPECT_EQ(page.payload, panel.getLevelEndPayload());
}

// The height of the grid and the y the board is expected to slide to when the offer opens.
struct SlideCase {
    const char* name;
    double gridHeight;
    double target;
};

class OfferSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(OfferSlide, BoardSlidesToMakeRoomForTheBanner) {
    PanelWorld world;
    world.unlockExtraMoves();
    world.board->tilesScore = kBigScore;
    // Set before opening, so the height is in place whenever the panel reads it.
    world.board->gridHeight_ = GetParam().gridHeight;
    auto& panel = world.open();
    world.useUpMoves();
    panel.onMergingSequenceFinish(false);
    EXPECT_NE(
        std::find(world.log.begin(), world.log.end(), "board.tweenY " + FakeBoard::num(GetParam().target) + " 0.7 0.1"),
        world.log.end());
}

// The named grids are 68 high per row: 7 rows make 476, 6 make 408 and 9 make 612. From its rest
// at 203 the board moves down to 245 for the two smaller grids, but up to 140 for the nine rows,
// whose lower edge is then at 140 + 612 = 752. For a height of 800 the target stops at 0, so the
// top edge does not leave the screen.
INSTANTIATE_TEST_SUITE_P(GamePanel, OfferSlide,
                         ::testing::Values(SlideCase{"SixBySeven", 476, 245}, SlideCase{"SixBySix", 408, 245},
                                           SlideCase{"SixByNine", 612, 140}, SlideCase{"TallerThanTheScreen", 800, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OutOfMoves, TheOfferTutorialAsksForTheBannerItself) {
    // With the offer tutorial on, the panel still changes its state but leaves the popup request
    // to the script. Sending it here too would ask for the banner twice.
    world.script->offerTutorial = true;
    auto& panel = openWithOffer();
    panel.onMergingSequenceFinish(true);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_OUT_OF_MOVES);
    EXPECT_FALSE(logged("bus openOutOfMovesPopup"));
}

TEST_F(OutOfMoves, AGrantedPackGivesTheMovesBackOnce) {
    auto& panel = openWithOffer();
    panel.onMergingSequenceFinish(true);
    const auto mark = world.log.size();
    world.data.bus->dispatchDisplayEventWith("extraMovesGranted", ExtraMovesGrantedData{3});
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_PLAYING);
    // All moves were used up before, so the moves left are exactly the three of the pack.
    EXPECT_EQ(world.dm().numMovesLeft(), 3);
    EXPECT_EQ(panel.numExtraMovesPacksTaken(), 1);
    // The save is requested first, before the effect and the slide. The board then returns to 203,
    // its place before the offer.
    EXPECT_EQ(world.logFrom(mark), (Log{"bus requestSaveData", "effect 3 400 60", "gameUI.onExtraMovesGranted",
                                        "board.tweenY 203 0.7 0.1"}));
    // The effect sets the moves display through the HUD.
    world.setMoves(2);
    // The two callbacks do different things: setMoves puts a given number on the display, here 2
    // while 3 moves are really left, and updateMoves has the HUD refresh its text.
    world.updateMoves();
    EXPECT_EQ(world.gameUI->movesTexts, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(world.log.back(), "gameUI.updateMovesText");
    // The effect sits right above the board.
    const auto& elements = *panel.elementsLayer();
    EXPECT_EQ(elements.getChildIndex(world.board->view_.get()) + 1,
              elements.getChildIndex(elements.getChildAt(2).get()));

    // Running out again ends the level without a second offer.
    world.useUpMoves();
    // The score and the unlock are unchanged, so the pack already taken is what rules out a second
    // offer. The page list must therefore still hold a single OutOfMoves.
    panel.onMergingSequenceFinish(false);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
    EXPECT_EQ(world.analytics->names("page"), (std::vector<std::string>{"GamePanel", "OutOfMoves"}));
}

/// A grant the panel cannot give moves back for: the banner has closed on it, so the level ends as declined.
TEST(OutOfMovesGrant, WithoutAPositiveMoveCountTheLevelEndsOnceAsDeclined) {
    // The data is a std::any so that a row can carry a valid record, nothing at all, or a record
    // of another type. The logLine is searched for as a part of the traced line.
    struct Case {
        const char* name;
        std::any data;
        const char* logLine;
    };
    // The first two rows have the right record with a useless count, the last two lack the record.
    // JSON with numMoves 3 is declined as well: the panel accepts the typed record and does not
    // look for a field of the same name.
    const std::vector<Case> cases = {
        {"zero moves", ExtraMovesGrantedData{0}, "extraMovesGranted with no positive numMoves counts as declined"},
        {"negative moves", ExtraMovesGrantedData{-2}, "extraMovesGranted with no positive numMoves counts as declined"},
        {"no data", std::any{}, "extraMovesGranted without its record counts as declined"},
        {"data of another form", nlohmann::ordered_json{{"numMoves", 3}},
         "extraMovesGranted without its record counts as declined"},
    };
    for (const Case& c : cases) {
        PanelWorld world;
        world.unlockExtraMoves();
        world.board->tilesScore = kBigScore;
        auto& panel = world.open();
        world.useUpMoves();
        panel.onMergingSequenceFinish(true);
        ASSERT_EQ(panel.gameState(), GamePanel::STATE_OUT_OF_MOVES) << c.name;
        // Both counts are taken while the offer is open, so the checks below show what the grant
        // did: no moves given back and one more finished level.
        const auto made = world.dm().numMovesMade();
        const auto finished = world.dm().playerData()->numLevelsFinishedThisSession();
        // The capture starts right before the grant, which keeps the traces of opening and of the
        // offer out of the count.
        platform::trace::TraceCapture trace;
        world.data.bus->dispatchDisplayEventWith("extraMovesGranted", c.data);
        EXPECT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER) << c.name;
        EXPECT_EQ(world.dm().numMovesMade(), made) << c.name;
        EXPECT_EQ(panel.numExtraMovesPacksTaken(), 0) << c.name;
        EXPECT_EQ(world.dm().playerData()->numLevelsFinishedThisSession(), finished + 1) << c.name;
        EXPECT_EQ(std::count_if(trace.lines().begin(), trace.lines().end(),
                                [&](const std::string& line) { return line.find(c.logLine) != std::string::npos; }),
                  1)
            << c.name;
        // The decline that follows the banner's close finds the level already ended.
        world.data.bus->dispatchDisplayEventWith("extraMovesDeclined");
        // The counts cover both events together. A decline that ended the level again would make
        // two popups and two end reports.
        EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "bus openGameOverPopup"), 1) << c.name;
        EXPECT_EQ(world.analytics->names("end").size(), 1u) << c.name;
    }
}

TEST_F(OutOfMoves, AGrantOrDeclineWithoutAnOpenOfferIsIgnored) {
    auto& panel = world.open();
    // The level is still being played and no offer is open, so neither event may touch the moves
    // or end the level, even though their data is valid.
    world.data.bus->dispatchDisplayEventWith("extraMovesGranted", ExtraMovesGrantedData{2});
    world.data.bus->dispatchDisplayEventWith("extraMovesDeclined");
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_PLAYING);
    EXPECT_EQ(world.dm().numMovesMade(), 0);
    EXPECT_FALSE(logged("bus openGameOverPopup"));
}

TEST_F(OutOfMoves, DecliningEndsTheLevelWithItsCallsInOrder) {
    auto& panel = openWithOffer();
    panel.onMergingSequenceFinish(true);
    // Read before the level ends, because the expected log, the end state and the win event all
    // depend on whether the goal of this level is met by the score.
    const bool won = world.dm().goalCriteria()->didMeetCriteria();
    const auto finishedBefore = world.dm().playerData()->numLevelsFinishedThisSession();
    const auto mark = world.log.size();
    // Cleared so that the last sound found below comes from the end of the level.
    world.data.sounds->plays.clear();
    world.data.bus->dispatchDisplayEventWith("extraMovesDeclined");

    Log expected{"analytics.custom endedLevel_Stage_0"};
    if (won) expected.emplace_back("analytics.custom wonLevel_Stage_0");
    for (const char* line :
         {"analytics.end", "backdrop.onGameEnd", "gameUI.onOutOfMoves", "board.onGameEnd", "bus openGameOverPopup"})
        expected.emplace_back(line);
    EXPECT_EQ(world.logFrom(mark), expected);
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
    ASSERT_FALSE(world.data.sounds->plays.empty());
    EXPECT_EQ(world.data.sounds->plays.back().name, "game_end");
    // The end was counted by the data manager after the payload was made.
    EXPECT_EQ(world.dm().playerData()->numLevelsFinishedThisSession(), finishedBefore + 1);

    const auto& end = world.analytics->calls.back();
    EXPECT_EQ(end.endState, won ? services::analytics::EndState::Succeeded : services::analytics::EndState::Failed);
    // The numeric score field holds the length of the score's text, not its value. The value
    // itself travels as a string in the payload, where a large number is not cut short.
    EXPECT_EQ(end.score, kBigScore.toString().size());
    EXPECT_EQ(end.payload, (nlohmann::ordered_json{{"Score", kBigScore.toString()},
                                                   {"NumLevelsFinishedThisSession", finishedBefore},
                                                   {"NumLevelsStartedThisSession", 1},
                                                   {"NumMovesMade", world.dm().numMovesMade()},
                                                   {"NumExtraMovePacksTaken", 0}}));
    EXPECT_TRUE(world.gameplayID().empty());

    // The popup request is the last thing sent on the bus, and it carries the level that was just
    // played, not the next one.
    const auto& popup = world.busData.back();
    ASSERT_EQ(popup.first, "openGameOverPopup");
    const auto* data = std::any_cast<puzzle::engine::panel::GameOverPopupData>(&popup.second);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->didWinLevel);
    EXPECT_EQ(data->currentLevelData, world.dm().currentLevelData());

    // A second decline does not end the level again.
    world.data.bus->dispatchDisplayEventWith("extraMovesDeclined");
    EXPECT_EQ(world.analytics->names("end").size(), 1u);
}

TEST_F(OutOfMoves, ADailyLevelWhoseGoalIsMetGetsNoOffer) {
    world.unlockExtraMoves();
    world.board->tilesScore = kBigScore;
    auto& panel = world.open("DailyChallenge", 0);
    world.useUpMoves();
    // An allowance of 0 would mean no limit, and the level could then never run out. It is raised
    // to at least 1, and the moves are used up again to match the new allowance.
    world.dm().setNumMovesAllowed(std::max(world.dm().numMovesAllowed(), 1));
    world.useUpMoves();
    // The score is set as a side effect before the goal is tested, because the answer depends on
    // it. The expected state follows from that answer: a met goal ends the level, an unmet one
    // still gets the offer.
    const bool goalMet = [&] {
        world.dm().setScore(kBigScore);
        return world.dm().goalCriteria()->didMeetCriteria();
    }();
    panel.onMergingSequenceFinish(false);
    EXPECT_EQ(panel.gameState(), goalMet ? GamePanel::STATE_GAME_OVER : GamePanel::STATE_OUT_OF_MOVES);
}

TEST_F(OutOfMoves, HidingTheContentKeepsTheStateAndQuitIsReportedOnClose) {
    auto& panel = world.open();
    const auto mark = world.log.size();
    world.data.bus->dispatchDisplayEventWith("hideGamePanelContent");
    // These three calls also occur at a real level end, but here no analytics and no popup go with
    // them. Since the state stays at playing, the later destroy still has a quit to report, and
    // reports it once.
    EXPECT_EQ(world.logFrom(mark), (Log{"backdrop.onGameEnd", "gameUI.onOutOfMoves", "board.onGameEnd"}));
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_PLAYING);
    panel.destroy();
    EXPECT_FALSE(logged("bus openGameOverPopup"));
    EXPECT_EQ(world.analytics->calls.back().endState, services::analytics::EndState::Quit);
    EXPECT_EQ(world.analytics->names("end").size(), 1u);
}

TEST_F(OutOfMoves, GlowHidesThroughTheBackdrop) {
    auto& panel = world.open();
    panel.hideGlow();
    EXPECT_EQ(world.log.back(), "backdrop.hideGlow");
}

// The tutorial level, the two counters the button handler may look at, and whether the click is
// expected to finish the level.
struct TutorialCase {
    const char* name;
    std::int32_t fueLevelID;
    std::int32_t movesMade;
    std::int32_t mamaMatches;
    bool finishes;
};

class TutorialEnd : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(TutorialEnd, TheNextButtonFinishesTheScriptedLevels) {
    const auto& c = GetParam();
    PanelWorld world;
    auto& panel = world.open("Tutorial", 1);
    // Set after opening, so the panel has to read the level id and the counters when the button is
    // clicked and not when it is built.
    world.dm().setFueLevelID(c.fueLevelID);
    world.dm().setNumMovesMade(c.movesMade);
    world.dm().setMamaMatchesMade(c.mamaMatches);
    const auto mark = world.log.size();
    world.fueUI->dispatchEventWith("fueNextButtonClicked", false, puzzle::events::FueNextButtonData{0, 0});
    const Log after = world.logFrom(mark);
    ASSERT_FALSE(after.empty());
    // The board hears of the click first in each case, whether or not the level finishes with it.
    EXPECT_EQ(after.front(), "board.fueNext");
    EXPECT_EQ(panel.gameState(), c.finishes ? GamePanel::STATE_GAME_OVER : GamePanel::STATE_PLAYING);
    if (c.finishes) {
        ASSERT_GE(after.size(), 2u);
        // The level end comes before the tutorial notice, so listeners of onFinishTutorialLevel
        // find the level already over.
        EXPECT_EQ(after[after.size() - 2], "bus openGameOverPopup");
        EXPECT_EQ(after.back(), "bus onFinishTutorialLevel");
    }
}

// Level 2 finishes at three moves and level 5 at four mama matches, each with a row one short of
// it. Moves do not help level 5: three moves with three matches leave it running. Level 1 has
// enough of both and still goes on, so the level id decides which counter matters.
INSTANTIATE_TEST_SUITE_P(GamePanel, TutorialEnd,
                         ::testing::Values(TutorialCase{"SecondAfterThreeMoves", 2, 3, 0, true},
                                           TutorialCase{"SecondAfterTwoMoves", 2, 2, 0, false},
                                           TutorialCase{"FifthAfterFourMamaMatches", 5, 0, 4, true},
                                           TutorialCase{"FifthAfterThreeMamaMatches", 5, 3, 3, false},
                                           TutorialCase{"OtherTutorial", 1, 3, 4, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(OutOfMoves, TheScriptFinishesTheFirstTutorialOnce) {
    auto& panel = world.open("Tutorial", 0);
    // The first event ends the level. The second finds it over and must send neither the notice
    // nor the popup again, which is why both are counted.
    world.script->dispatchEventWith("finishTutorialLevel");
    world.script->dispatchEventWith("finishTutorialLevel");
    EXPECT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "bus onFinishTutorialLevel"), 1);
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "bus openGameOverPopup"), 1);
}

}  // namespace
}  // namespace gamepanel_test

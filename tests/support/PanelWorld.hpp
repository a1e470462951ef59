// A headless world for the game panel: the game-data world over the shipped level file, a recording analytics
// service and bus, and fakes of the board, backdrop, HUD, overlay and script that write what is done to them into
// one shared log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/util/RandomSeed.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/game/GameParts.hpp"
#include "puzzle/hud/NullGameUI.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/tutorial/NullFUEUI.hpp"
#include "puzzle/tutorial/NullZorbelMessagingHandler.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "support/DataWorld.hpp"

namespace gamepanel_test {

using Log = std::vector<std::string>;
using puzzle::engine::panel::GamePanel;

// Copies the file through its stream buffer in one go, so line breaks and spacing reach the level
// parser as they stand in the file. SOLIVA_SOURCE_DIR has to be a string the build defines. If the
// file cannot be opened nothing is copied and the result is an empty string, with no exception to
// point at the cause.
inline std::string shippedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every call, with its payload.
class RecordingAnalytics : public services::analytics::EmptyAnalyticsManager {
public:
    // One shape for all kinds of call, told apart by `what`. Fields that a kind does not report
    // keep their defaults, so a score of 0 or an endState of Quit on a "begin" or "page" entry
    // says nothing about the game; endState is filled by "end" alone, score by "end" and "pause".
    struct Call {
        std::string what;
        std::string name;
        Payload payload;
        double score = 0;
        services::analytics::EndState endState = services::analytics::EndState::Quit;
    };
    std::vector<Call> calls;
    // Null until PanelWorld points it at its own log. `calls` is filled either way; the log only
    // adds the order relative to the fakes and the bus.
    Log* log = nullptr;

    // Builds its own payload from the id, the replay flag and the mode, and drops the payload it
    // was passed. A missing mode is stored as "", so a test cannot tell it from an empty one.
    Action beginGamePlay(std::string_view id, std::string_view level, bool isReplay, const Text& mode, const Text&,
                         const Payload&, std::int32_t) override {
        calls.push_back(
            {"begin", std::string(level), Payload{{"id", id}, {"replay", isReplay}, {"mode", mode.value_or("")}}});
        if (log) log->push_back("analytics.begin");
        return nullptr;
    }
    // Keeps the caller's payload as it came, unlike beginGamePlay, so the id does not appear in
    // the entry; the level is its name.
    Action endGamePlay(std::string_view id, std::string_view level, double score,
                       services::analytics::EndState endState, const Payload& payload, std::int32_t) override {
        calls.push_back({"end", std::string(level), payload, score, endState});
        (void)id;
        if (log) log->push_back("analytics.end");
        return nullptr;
    }
    // The page name is part of the log text, so a test can check where one given page view falls:
    // a page "Foo" gives "analytics.page Foo".
    Action pageView(std::string_view page, const Text&, std::int32_t, const Payload& payload, std::int32_t) override {
        calls.push_back({"page", std::string(page), payload});
        if (log) log->push_back("analytics.page " + std::string(page));
        return nullptr;
    }
    Action customEvent(std::string_view name, bool, const Payload& payload, std::int32_t) override {
        calls.push_back({"custom", std::string(name), payload});
        if (log) log->push_back("analytics.custom " + std::string(name));
        return nullptr;
    }
    // Goes into `calls` only, with an empty name and a null payload, so it does not shift
    // positions in the shared log. The pause, resume and ad calls below stay out of the log as
    // well.
    Action beginSession(const Payload&, std::int32_t) override {
        calls.push_back({"session", "", nullptr});
        return nullptr;
    }
    // The payload here holds just the id; the score goes into its own field, as it does for
    // endGamePlay.
    Action pauseGamePlay(std::string_view id, std::string_view level, double score, const Payload&,
                         std::int32_t) override {
        calls.push_back({"pause", std::string(level), Payload{{"id", id}}, score});
        return nullptr;
    }
    Action resumeGamePlay(std::string_view id, std::string_view level, const Text&, const Text&, const Payload&,
                          std::int32_t) override {
        calls.push_back({"resume", std::string(level), Payload{{"id", id}}});
        return nullptr;
    }
    Action adClick(std::string_view provider, std::string_view dimensions, std::string_view ad, const Payload&,
                   std::int32_t) override {
        calls.push_back({"adClick", std::string(ad), Payload{{"provider", provider}, {"dimensions", dimensions}}});
        return nullptr;
    }
    Action adImpression(std::string_view provider, std::string_view dimensions, std::string_view ad, const Payload&,
                        std::int32_t) override {
        calls.push_back({"adImpression", std::string(ad), Payload{{"provider", provider}, {"dimensions", dimensions}}});
        return nullptr;
    }
    // The names of the calls of one kind, in call order and with duplicates kept; a kind that was
    // not recorded gives an empty list. The argument must match the stored word exactly, such as
    // "page" or "custom".
    [[nodiscard]] std::vector<std::string> names(std::string_view what) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.what == what) out.push_back(c.name);
        return out;
    }
};

// A board without tiles or rules: it answers from fields the test may set and from fixed numbers,
// and notes what the panel asks of it. Lifecycle calls go to the shared log, while pointer input
// and frame updates go to lists of their own, so running the clock does not fill the log.
class FakeBoard : public puzzle::engine::panel::IPlayBoard {
public:
    // Keeps a reference, so the log must outlive the fake; PanelWorld declares its log ahead of
    // the fakes for this.
    explicit FakeBoard(Log& log) : log_(log) {}
    std::shared_ptr<platform::display::Sprite> view_ = std::make_shared<platform::display::Sprite>();
    // Not owned, and null until initialize() runs. It lets a test reach the panel from the board's
    // side, for instance to report a finished merge.
    GamePanel* panel = nullptr;
    // What processScoreBasedOnTiles() hands back; set it before the step that makes the panel ask
    // for the tiles' score.
    core::common::BigInt tilesScore{1234};
    // The dt of each update, in order; the size is the number of updates the panel passed on.
    std::vector<double> updates;
    std::vector<std::string> inputs;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> coloredTiles;
    puzzle::engine::pieces::GridProperties grid;
    /// What the goal test reads of this board.
    puzzle::engine::pieces::BoardStats stats;
    double gridY_ = 203;
    // Matches the fixed grid below: 7 rows of 68 make 476. Changing it leaves gridRows() and
    // unitSize() as they are.
    double gridHeight_ = 476;
    bool destroyed = false;
    /// Run from initialize(), as a board whose build already ends a merge sequence.
    bool endSequenceWhileBuilding = false;

    [[nodiscard]] std::shared_ptr<platform::display::Sprite> view() const override { return view_; }
    // Logs before calling back, so the entry for the board's start stands ahead of whatever the
    // early merge end causes. With endSequenceWhileBuilding set, the panel is called while its own
    // setup may still be on the stack, which is the case the flag exists to produce.
    void initialize(GamePanel& p, puzzle::engine::panel::IZorbelMessagingHandler&) override {
        panel = &p;
        log_.push_back("board.initialize");
        if (endSequenceWhileBuilding) p.onMergingSequenceFinish(false);
    }
    void onStartNewGame(bool longIntro) override {
        log_.push_back(std::string("board.start ") + (longIntro ? "long" : "short"));
    }
    void update(double now, double dt) override {
        (void)now;
        updates.push_back(dt);
    }
    // Inputs become short texts, so a whole gesture can be compared as one list: a press at (30,
    // 210) is "down 30 210", and a cancelled drag is "cancel" without coordinates.
    void onInputDown(double x, double y) override { inputs.push_back("down " + xy(x, y)); }
    void onInputMove(double x, double y) override { inputs.push_back("move " + xy(x, y)); }
    void onInputUp(double x, double y) override { inputs.push_back("up " + xy(x, y)); }
    void cancelDrag() override { inputs.push_back("cancel"); }
    [[nodiscard]] core::common::BigInt processScoreBasedOnTiles() override {
        log_.push_back("board.score");
        return tilesScore;
    }
    // The three numbers follow in the order y, duration, delay: a call with 100, 0.5 and 0 is
    // logged as "board.tweenY 100 0.5 0".
    void tweenBoardToPositionY(double y, double duration, double delay) override {
        log_.push_back("board.tweenY " + num(y) + " " + num(duration) + " " + num(delay));
    }
    void onGameEnd() override { log_.push_back("board.onGameEnd"); }
    void onFUENextButtonClicked(platform::display::Event&) override { log_.push_back("board.fueNext"); }
    [[nodiscard]] std::vector<std::shared_ptr<platform::display::DisplayObject>> getAllColoredTilesAsAnArray()
        const override {
        return coloredTiles;
    }
    [[nodiscard]] double gridX() const override { return 27; }
    [[nodiscard]] double gridY() const override { return gridY_; }
    [[nodiscard]] double gridWidthWithMargins() const override { return 480; }
    [[nodiscard]] double gridHeight() const override { return gridHeight_; }
    [[nodiscard]] std::int32_t gridCols() const override { return 6; }
    [[nodiscard]] std::int32_t gridRows() const override { return 7; }
    [[nodiscard]] double unitSize() const override { return 68; }
    [[nodiscard]] const puzzle::engine::pieces::GridProperties& gridProperties() const override { return grid; }
    [[nodiscard]] const puzzle::engine::pieces::BoardStats& boardStats() const override { return stats; }
    // Null here and in tileDragging(), together with 0 moves in this drag, describe a board on
    // which no tile is held.
    [[nodiscard]] const puzzle::engine::pieces::Tile* fueTileForcedToDrag() const override { return nullptr; }
    [[nodiscard]] const puzzle::engine::pieces::Tile* tileDragging() const override { return nullptr; }
    [[nodiscard]] std::int32_t movesMadeThisTileDrag() const override { return 0; }
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> tileLayer() const override { return view_; }
    void FUELogic_forceSweetMoveTileToDrag() override {}
    void FUE_calloutSweetMoveTiles(bool, bool, bool) override {}
    void FUE_moveTileAtOverFUELayer(std::int32_t, std::int32_t) override {}
    void FUE_returnAllTilesToTheirDepthLayer() override {}
    void FUE_removeAllTileCalloutBorders() override {}
    void FUE_removeAllTileCalloutHighlights() override {}
    void destroy() override {
        destroyed = true;
        log_.push_back("board.destroy");
    }

    // Uses the stream's default format: six significant digits and no trailing zeros. 203.0
    // becomes "203" and 0.5 stays "0.5", but 1234567 becomes "1.23457e+06", so expected texts for
    // large or finely divided values must be written in that form.
    static std::string num(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    // Static, so that PanelWorld can write the position of the extra-moves effect in the same
    // format.
    static std::string xy(double x, double y) { return num(x) + " " + num(y); }

private:
    Log& log_;
};

// Logs each call that changes the backdrop except onResize(), which leaves no trace. The colour
// index is part of the gradient entry, so index 3 reads "backdrop.addGradient 3".
class FakeBackdrop : public puzzle::engine::panel::IGameBackdrop {
public:
    explicit FakeBackdrop(Log& log) : log_(log) {}
    std::shared_ptr<platform::display::Sprite> view_ = std::make_shared<platform::display::Sprite>();
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> view() const override { return view_; }
    void addDecor() override { log_.push_back("backdrop.addDecor"); }
    void addGradient(std::int32_t colorIndex) override {
        log_.push_back("backdrop.addGradient " + std::to_string(colorIndex));
    }
    void playGameIntroAnimations() override { log_.push_back("backdrop.intro"); }
    void onResize() override {}
    void onGameEnd() override { log_.push_back("backdrop.onGameEnd"); }
    void hideGlow() override { log_.push_back("backdrop.hideGlow"); }
    void destroy() override { log_.push_back("backdrop.destroy"); }

private:
    Log& log_;
};

// Overrides the calls that tests follow and leaves the rest to NullGameUI.
class FakeGameUI : public puzzle::hud::NullGameUI {
public:
    explicit FakeGameUI(Log& log) : log_(log) {}
    // A separate sprite from `score`, so a test can tell by pointer which of the two the panel
    // used, for example among the objects in FakeScript::lifted.
    std::shared_ptr<platform::display::Sprite> moves = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> score = std::make_shared<platform::display::Sprite>();
    std::vector<std::int32_t> movesTexts;
    void initialize(GamePanel&, const std::shared_ptr<platform::display::Sprite>&) override {
        log_.push_back("gameUI.initialize");
    }
    void onStartNewGame(bool longIntro) override {
        log_.push_back(std::string("gameUI.start ") + (longIntro ? "long" : "short"));
    }
    void onInputDown(double, double) override { log_.push_back("gameUI.down"); }
    void updateMovesText() override { log_.push_back("gameUI.updateMovesText"); }
    // The numbers are kept in movesTexts and not in the log, unlike updateMovesText(), which logs
    // the call but has no number to keep.
    void setMovesText(std::int32_t n) override { movesTexts.push_back(n); }
    [[nodiscard]] double movesUIX() const override { return 400; }
    [[nodiscard]] double movesUIY() const override { return 60; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> movesUI() const override { return moves; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> scoreUI() const override { return score; }
    void onOutOfMoves() override { log_.push_back("gameUI.onOutOfMoves"); }
    void onExtraMovesGranted() override { log_.push_back("gameUI.onExtraMovesGranted"); }
    void destroy() override { log_.push_back("gameUI.destroy"); }

private:
    Log& log_;
};

class FakeFUEUI : public puzzle::tutorial::NullFUEUI {
public:
    explicit FakeFUEUI(Log& log) : log_(log) {}
    // The answer isGameplayAllowed() gives; turn it off to see what the panel does while the
    // overlay holds the game back.
    bool gameplayAllowed = true;
    void initialize(GamePanel&, puzzle::engine::panel::IPlayBoard&) override { log_.push_back("fueUI.initialize"); }
    void onStartNewGame() override { log_.push_back("fueUI.start"); }
    [[nodiscard]] bool isGameplayAllowed() const override { return gameplayAllowed; }
    void onInputDown(double, double) override { log_.push_back("fueUI.down"); }
    void onInputUp(double, double) override { log_.push_back("fueUI.up"); }
    void onMergingSequenceFinish() override { log_.push_back("fueUI.onMergingSequenceFinish"); }
    void onUndoLastMove() override { log_.push_back("fueUI.onUndoLastMove"); }
    void onMamaMatch() override { log_.push_back("fueUI.onMamaMatch"); }
    void onSetTileDragging() override { log_.push_back("fueUI.onSetTileDragging"); }
    void destroy() override { log_.push_back("fueUI.destroy"); }

private:
    Log& log_;
};

class FakeScript : public puzzle::tutorial::NullZorbelMessagingHandler {
public:
    explicit FakeScript(Log& log) : log_(log) {}
    // Separate from FakeFUEUI::gameplayAllowed: this is the script's answer about board input,
    // that one the overlay's about gameplay, so each can be refused on its own.
    bool boardInputAllowed = true;
    bool offerTutorial = false;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> lifted;
    void initialize(const std::shared_ptr<platform::display::Sprite>&,
                    const std::shared_ptr<platform::display::Sprite>&, std::string_view) override {
        log_.push_back("script.initialize");
    }
    void onGamePanelOpened() override { log_.push_back("script.onGamePanelOpened"); }
    void onMergingSequenceFinish(bool merged) override {
        log_.push_back(std::string("script.onMergingSequenceFinish ") + (merged ? "true" : "false"));
    }
    void onUndoLastMove() override { log_.push_back("script.onUndoLastMove"); }
    [[nodiscard]] bool isBoardInputAllowed() const override { return boardInputAllowed; }
    // Logs the question whatever the answer. With offerTutorial false, the default, the script
    // declines the out-of-moves moment.
    bool showOutOfMovesPopupFUE() override {
        log_.push_back("script.showOutOfMovesPopupFUE");
        return offerTutorial;
    }
    // The check sits in the fake, so a touchable lift fails whichever test is running; EXPECT does
    // not stop it, and the objects are still stored. Each call replaces `lifted`, which therefore
    // holds the last lift and not a sum of them.
    void addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>& objects,
                           bool touchable) override {
        EXPECT_FALSE(touchable);
        lifted = objects;
    }
    void destroy() override { log_.push_back("script.destroy"); }

private:
    Log& log_;
};

/// The world with a panel opened on a level of the shipped file. Bus events of interest go into the log as
/// "bus <type>".
class PanelWorld {
public:
    // Pass another level text to test against levels other than the shipped ones. The lambdas
    // registered here capture `this`, so a world has to stay where it was built: do not copy or
    // move it.
    explicit PanelWorld(std::string levelFile = shippedLevelFile()) : data(std::move(levelFile)) {
        data.start();
        analytics->log = &log;
        // The recorder goes into the locator before a panel is built, since both open methods hand
        // that locator to the panel.
        data.locator().setAnalyticsManager(analytics);
        // The same 480 by 762 that the open methods pass to the panel. The scale factors are
        // refreshed after the size is set, so that they follow from it.
        data.locator().screenGeometry()->StageDimensions = {480, 762};
        data.locator().screenGeometry()->updateScaleFactors();
        // `type` is captured as a view, which stays valid after the loop because the names are
        // string literals. An event to be checked through the log or busData has to be in this
        // list.
        for (const std::string_view type : {"openGameOverPopup", "openOutOfMovesPopup", "onFinishTutorialLevel",
                                            "requestSaveData", "onMergingSequenceFinish", "onMamaMatch", "onStartLevel",
                                            "openPausePopup", "openChallengeObjectivePopup"})
            data.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback([this, type](platform::display::Event& event) {
                    // Log and busData grow together: the n-th "bus ..." entry of the log belongs
                    // to the n-th element of busData, which adds the event's data.
                    log.push_back("bus " + std::string(type));
                    busData.emplace_back(std::string(type), event.data());
                }));
    }
    // Runs before the members are released, so the "destroy" entries the fakes write still find
    // the log and the locator alive. A world whose panel was not opened has nothing to do here.
    ~PanelWorld() {
        if (panel) panel->destroy();
    }

    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }
    // A reference into the session; copy the string before a step that may start another game if
    // the two ids are to be compared.
    [[nodiscard]] const std::string& gameplayID() { return data.locator().gameSession()->gameplayID; }

    /// Opens the game panel on the level; the fakes are those of this world.
    GamePanel& open(std::string_view type = "Stage", std::int32_t index = 0) {
        // The level is made current first, because the panel takes no level as an argument.
        dm().setCurrentLevelData(type, index);
        // Each part is a factory that returns this world's existing fake, so flags set on `board`
        // or `script` before open() already hold while the panel builds. Opening again hands out
        // the same fakes, with their records kept.
        puzzle::engine::panel::GamePanelParts parts;
        parts.board = [this](const auto&) { return board; };
        parts.backdrop = [this](const auto&) { return backdrop; };
        // The return type is spelled out because `hud` and `gameUI` are pointers of different
        // types, which a lambda cannot deduce to one.
        parts.gameUI = [this]() -> std::shared_ptr<puzzle::engine::panel::IGameUI> {
            if (hud) return hud;
            return gameUI;
        };
        parts.fueUI = [this] { return fueUI; };
        parts.messagingHandler = [this](core::IApplicationContext*) { return script; };
        // Plays no effect and calls neither function: both are kept for the test, which decides
        // when the moves count up. Five moves at (400, 60) are logged as "effect 5 400 60".
        parts.extraMovesEffect = [this](const auto&, const auto&, std::int32_t n, double x, double y,
                                        std::function<void(std::int32_t)> set, std::function<void()> update) {
            log.push_back("effect " + std::to_string(n) + " " + FakeBoard::xy(x, y));
            setMoves = std::move(set);
            updateMoves = std::move(update);
            return std::make_shared<platform::display::Sprite>();
        };
        panel = std::make_shared<GamePanel>(data.context.get(), parts, data.locator());
        panel->initialize("GamePanel", {}, 480, 762);
        return *panel;
    }

    /// Opens the game panel on the level with the game's real pieces, the draws seeded with `seed`; with
    /// `tutorialScript`, that script in place of the game's.
    GamePanel& openWithArt(std::string_view type, std::int32_t index, std::uint32_t seed,
                           std::shared_ptr<puzzle::engine::panel::IZorbelMessagingHandler> tutorialScript = nullptr) {
        dm().setCurrentLevelData(type, index);
        // The stage lessons as seen: their scrims would hold the board.
        for (const std::string_view lesson :
             {"seqStage1ScoreIntro", "seqStage1MovesIntro", "seqStage4SolivaIntro", "seqTutorialOutOfMovesOffer"})
            data.storage->saveData(puzzle::data::SaveDataKeys::sequence(lesson), 1);
        // Seeded before the parts are made and the panel is initialized, so draws taken while the
        // board builds come from this seed and the same level and seed can be replayed.
        core::common::util::RandomSeed::seed(seed);
        auto parts = puzzle::game::GameParts::make();
        // The lambda copies the shared pointer, which keeps the script alive as long as the
        // factory. With no script given, the game's own factory stays in place.
        if (tutorialScript)
            parts.messagingHandler = [tutorialScript](core::IApplicationContext*) { return tutorialScript; };
        panel = std::make_shared<GamePanel>(data.context.get(), std::move(parts), data.locator());
        panel->initialize("GamePanel", {}, 480, 762);
        return *panel;
    }

    /// Moves the clock on by `ms` in frames of 10 ms, pumping the runtime and the tweens.
    void run(double ms) {
        // Whole frames only, so the time is rounded up: run(25) makes frames at t = 0, 10 and 20
        // and moves the clock by 30 ms, while run(0) makes none.
        for (double t = 0; t < ms; t += 10) {
            // The clock moves first, so the pumped frame sees the new time. The tweens count in
            // seconds, so 0.01 is the same 10 ms; change the step in all of these places together.
            data.clock().advance(10);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(0.01);
        }
    }

    /// The level as one whose moves are used up.
    /// The board sets the level's move limit when it builds; a level without one gets 20 here.
    void useUpMoves() {
        // Zero or less counts as no limit set yet. The level's own limit is used when it has one:
        // with 0 set and a level limit of 30, both allowed and made end at 30. A missing level
        // falls back to 20.
        if (dm().numMovesAllowed() <= 0) {
            const auto level = dm().currentLevelData();
            dm().setNumMovesAllowed(level && level->numMovesAllowed() > 0 ? level->numMovesAllowed() : 20);
        }
        // Made equals allowed, so no moves are left; a limit that was already set is kept.
        dm().setNumMovesMade(dm().numMovesAllowed());
    }

    /// Stage 1 won once and every unlocked stage seen: the offer of extra moves is unlocked.
    void unlockExtraMoves() {
        const auto& levels = dm().levelsData();
        // Needs a level file with a stage at index 1, whereas the loop below passes over indexes
        // from 0 to 4 that the file lacks.
        levels->getLevelData("Stage", 1)->onGameEnded(core::common::BigInt(100000000));
        for (std::int32_t i = 0; i < 5; ++i)
            if (auto stage = levels->getLevelData("Stage", i)) stage->onPlayerSeeStageUnlock();
    }

    // Take log.size() before a step and pass it here to get just what the step added: with 12
    // entries before and 15 after, entries 12 to 14 come back, as a copy. `from` must not exceed
    // the current size.
    [[nodiscard]] std::vector<std::string> logFrom(std::size_t from) const {
        return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
    }

    // Declaration order matters: members are built from top to bottom and released in reverse, so
    // the data world and the log exist before the fakes that refer to the log, and outlast the
    // world's own hold on them and on the panel.
    puzzledata_test::DataWorld data;
    Log log;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>(log);
    std::shared_ptr<FakeBackdrop> backdrop = std::make_shared<FakeBackdrop>(log);
    std::shared_ptr<FakeGameUI> gameUI = std::make_shared<FakeGameUI>(log);
    /// When set, the HUD the panel gets instead of the fake.
    std::shared_ptr<puzzle::engine::panel::IGameUI> hud;
    std::shared_ptr<FakeFUEUI> fueUI = std::make_shared<FakeFUEUI>(log);
    std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>(log);
    // Null until one of the open methods runs. Tests can use the reference those return, which is
    // valid while this pointer holds the panel.
    std::shared_ptr<GamePanel> panel;
    std::vector<std::pair<std::string, std::any>> busData;
    // Empty, like updateMoves, until the panel asks for the extra-moves effect; calling either
    // before that throws std::bad_function_call.
    std::function<void(std::int32_t)> setMoves;
    std::function<void()> updateMoves;
};

}  // namespace gamepanel_test

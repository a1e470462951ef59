// A headless world for the HUD: the game panel's world over the shipped level file (or one given), its board a
// fake that sets the level's move budget and tutorial id as the real build does, the game's animation manager with
// small movies for every frame, button and bubble of the HUD on the clock the world steps, the HUD's English texts,
// and the bus's "onScoreIncrease" reports.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/animation/DragonBonesManager.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/hud/GameUI.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "support/FakeTexture.hpp"
#include "support/PanelWorld.hpp"
#include "support/SoftwareCanvas.hpp"

namespace hud_test {

using gamepanel_test::GamePanel;
using puzzle::hud::GameUI;

/// A board of any grid that, when built, gives the data manager the level's move budget, tutorial id and goal, and
/// takes the level's goal threshold.
class LevelBoard : public gamepanel_test::FakeBoard {
public:
    using FakeBoard::FakeBoard;
    std::int32_t rows = 7;
    std::int32_t cols = 6;
    double unit = 68;

    void initialize(GamePanel& panel, puzzle::engine::panel::IZorbelMessagingHandler& script) override {
        FakeBoard::initialize(panel, script);
        auto& data = *panel.dataManager();
        if (const auto level = data.currentLevelData()) {
            data.setNumMovesAllowed(level->numMovesAllowed());
            data.setFueLevelID(level->description().fueLevelID);
            if (const auto& goals = data.goalCriteria()) goals->setCriteria(level->description().goal);
            grid.thresholdValueForGoals = level->thresholdValueForGoals();
        }
    }
    /// Places the grid as the level builder does: centred on 240, 83 above the bottom of the canvas.
    void setGrid(std::int32_t newRows, std::int32_t newCols) {
        rows = newRows;
        cols = newCols;
        unit = std::floor(408.0 / newCols);
        gridHeight_ = rows * unit;
        gridY_ = 762 - 83 - gridHeight_;
    }
    [[nodiscard]] double gridX() const override { return 240 - cols * unit / 2; }
    [[nodiscard]] double gridWidthWithMargins() const override { return cols * unit + 72; }
    [[nodiscard]] std::int32_t gridCols() const override { return cols; }
    [[nodiscard]] std::int32_t gridRows() const override { return rows; }
    [[nodiscard]] double unitSize() const override { return unit; }
};

/// Every movie of the HUD, each one 300 x 120 picture drawn from its origin, with the animations the HUD plays.
inline nlohmann::json hudLibrary(const std::string& name, const std::vector<std::string>& armatures) {
    nlohmann::json animations = nlohmann::json::array();
    for (const auto& [animation, seconds, times] :
         std::vector<std::tuple<std::string, double, int>>{{"normal", 1, 0},
                                                           {"intro", 0.5, 1},
                                                           {"close", 0.5, 1},
                                                           {"disabled", 0.2, 1},
                                                           {"lowMoves", 1, 0},
                                                           {"highscore_close", 0.6, 1},
                                                           {"highscoreIntro", 0.4, 1},
                                                           {"highscore", 1, 0}})
        animations.push_back({{"name", animation}, {"duration", seconds}, {"playTimes", times}});
    nlohmann::json list = nlohmann::json::array();
    for (const auto& armature : armatures)
        list.push_back(
            {{"name", armature},
             {"bones", nlohmann::json::parse(R"([{"name": "root"}])")},
             {"slots", nlohmann::json::parse(R"([{"name": "face", "bone": "root", "displays": [{"image": "box"}]}])")},
             {"animations", animations}});
    return {{"name", name}, {"armatures", list}};
}

/// The shipped level file with its daily levels replaced by `dailyLevels` (Level elements).
inline std::string levelFileWithDailies(const std::string& dailyLevels) {
    std::string levels = gamepanel_test::shippedLevelFile();
    const std::string open = "<DailyChallenges>";
    const auto from = levels.find(open) + open.size();
    levels.replace(from, levels.find("</DailyChallenges>") - from, dailyLevels);
    return levels;
}

/// One daily level of that kind on a 6 x 6 board with ten moves and the goal threshold 100.
inline std::string dailyLevel(const std::string& kind, const std::string& goal, bool subtract) {
    return "<Level type=\"" + kind + "\"><NumMovesAllowed>10</NumMovesAllowed>" +
           (subtract ? "<ScoreSystem>subtract</ScoreSystem>" : "") +
           "<ThresholdValueStringForGoals>100</ThresholdValueStringForGoals><MaxTileSize>2</MaxTileSize>"
           "<TileColors>2</TileColors><GoalCriteria><" +
           goal +
           "/></GoalCriteria><GridLayout>\n,,,,,,\n,,,,,,\n,,,,,,\n,,,,,,\n,,,,,,\n,,,,,,\n</GridLayout></Level>";
}

class HudWorld {
public:
    /// With the HUD's small movies and hit square, or with none of them.
    enum class Art { Small, None };

    explicit HudWorld(std::string levelFile = gamepanel_test::shippedLevelFile(), Art art = Art::Small)
        : world(std::move(levelFile)) {
        const std::vector<std::uint8_t> white(300 * 120 * 4, 0xFF);
        picture_ = platform::display::Texture::fromPixels(canvas_.context(), white, 300, 120);
        std::vector<std::string> frames = {"btn_pause", "btn_undo", "btn_flight_info"};
        for (int i = 1; i <= 5; ++i)
            for (const char* suffix : {"_topUI", "_movesUI", "_modeUI"}) frames.push_back(std::to_string(i) + suffix);
        if (art == Art::Small) world.data.textures->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
                 {"game_ui_score", "SCORE"},
                 {"game_ui_highScore", "High Score:"},
                 {"game_ui_forNextStage", "For Next Mode:"},
                 {"game_ui_moves", "MOVES"},
                 {"utility_bigNumber_delimiter", ","},
                 {"dailyChallenge_objectiveButton", "Goal"},
                 {"contextfue_blockedSwap_tooSmall", "Small pieces can't push bigger ones!"},
                 {"contextfue_blockedSwap_tooMany", "Too many pieces to push at once!"},
                 {"contextfue_blockedSwap_tooManyMovesWithoutMatching", "Try merging pieces!"},
                 {"contextfue_releaseToUndo", "Release to undo"}})
            world.data.texts->texts[key] = text;
        for (const char* kind : {"clearLow", "clearHigh", "lowScore", "highScore", "treasureBonus"}) {
            world.data.texts->texts[std::string("dailyChallenge_note_") + kind + "_complete"] =
                std::string(kind) + " best %AMT%";
            world.data.texts->texts[std::string("dailyChallenge_note_") + kind + "_incomplete"] =
                std::string(kind) + " goal %AMT%";
        }
        animations->initialize();
        if (art == Art::Small) {
            addLibrary("dbFrames", frames);
            addLibrary("dbPopups", {"popup_message_fue"});
        }
        auto& locator = world.data.locator();
        locator.setDragonBonesManager(animations);
        locator.setGameServices(std::make_shared<puzzle::locator::GameServices>(puzzle::locator::GameServices::Managers{
            world.data.textures, animations, world.data.sounds, world.data.texts, world.data.tweens}));
        world.board = board;
        world.hud = hud;
        scoreReports_ = world.data.bus->subscribeDisplay(
            GameUI::ON_SCORE_INCREASE,
            core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& event) {
                if (const auto* data = event.dataAs<puzzle::hud::ScoreIncreaseData>()) scoreReports.push_back(*data);
            }));
    }

    [[nodiscard]] puzzle::data::DataManager& dm() { return world.dm(); }

    /// Opens the game panel on the level with this world's HUD.
    GamePanel& open(std::string_view type = "Stage", std::int32_t index = 0) {
        auto& panel = world.open(type, index);
        elapsed = 0;
        return panel;
    }

    /// Moves the clock on by `seconds` in frames of 10 ms: the runtime, the tweens, the animation clock.
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 100));
        for (int i = 0; i < frames; ++i) {
            world.data.clock().advance(10);
            world.data.runtime->pumpFrame();
            world.data.tweens->advanceTime(0.01);
            animations->clock().advanceTime(0.01);
            elapsed += 0.01;
        }
    }
    /// Runs until `seconds` after opening.
    void runTo(double seconds) { run(seconds - elapsed); }

    /// One move made and the score set, as the board's release does.
    void move(std::int64_t score) {
        dm().setNumMovesMade(dm().numMovesMade() + 1);
        dm().setScore(core::common::BigInt(score));
    }

    /// A touch of one phase at a stage point, sent to `target` along its chain.
    static void touch(const std::shared_ptr<platform::display::DisplayObject>& target,
                      platform::display::TouchPhase phase, double x, double y) {
        platform::display::Touch touch;
        touch.id = 1;
        touch.phase = phase;
        touch.globalX = x;
        touch.globalY = y;
        touch.setTarget(target);
        platform::display::TouchEvent event({touch}, 0);
        target->dispatchEvent(event);
    }

    [[nodiscard]] int plays(std::string_view sound) const {
        int n = 0;
        for (const auto& play : world.data.sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }
    [[nodiscard]] int busCount(std::string_view type) const {
        int n = 0;
        for (const auto& line : world.log) n += line == "bus " + std::string(type) ? 1 : 0;
        return n;
    }

private:
    /// Where the movies' picture lives; it outlasts everything below.
    render_test::SoftwareCanvas canvas_{8, 8};
    std::shared_ptr<platform::display::Texture> picture_;

public:
    gamepanel_test::PanelWorld world;
    std::shared_ptr<core::animation::DragonBonesManager> animations =
        std::make_shared<core::animation::DragonBonesManager>(nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<LevelBoard> board = std::make_shared<LevelBoard>(world.log);
    std::shared_ptr<GameUI> hud = std::make_shared<GameUI>();
    std::vector<puzzle::hud::ScoreIncreaseData> scoreReports;
    double elapsed = 0;

private:
    void addLibrary(const std::string& name, const std::vector<std::string>& armatures) {
        nlohmann::json atlas = nlohmann::json::parse(
            R"({"imagePath": "fake.png", "SubTexture": [{"name": "box", "x": 0, "y": 0, "width": 300, "height": 120}]})");
        atlas["name"] = name;
        EXPECT_EQ(animations->createAnimation(name, picture_, name, atlas, hudLibrary(name, armatures)), "");
    }

    platform::events::Subscription scoreReports_;
};

}  // namespace hud_test

// A headless board for the engine tests: the game data on the manual clock, one level from level-file text,
// a host that records what the board asks of the screen, and helpers to tick, drag and read the board.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "DataWorld.hpp"

namespace engine_test {

using core::common::BigInt;
using puzzle::engine::board::Board;
using puzzle::engine::pieces::Tile;

/// Records the board's calls to the screen.
class RecordingHost : public puzzle::engine::board::IBoardHost {
public:
    std::vector<std::string> calls;
    std::vector<bool> sequenceEnds;
    bool undoEnabled = false;

    void onSetTileDragging() override { calls.emplace_back("onSetTileDragging"); }
    void onMergingSequenceFinish(bool didAnyTilesMerge) override {
        calls.emplace_back("onMergingSequenceFinish");
        sequenceEnds.push_back(didAnyTilesMerge);
    }
    void onMamaMatch() override { calls.emplace_back("onMamaMatch"); }
    void onUndoLastMove() override { calls.emplace_back("onUndoLastMove"); }
    void showBlockedSwap(std::string_view reason) override {
        calls.push_back("showBlockedSwap:" + std::string(reason));
    }
    void setUndoButtonEnabled(bool enabled) override { undoEnabled = enabled; }
    void onReleaseTileDragging() override { calls.emplace_back("onReleaseTileDragging"); }
};

/// The level file around one level: `body` is the inner XML of stage 1 (stage 0 when `first`).
inline std::string levelFile(const std::string& body, bool first = false) {
    const std::string filler = "<Level><GridLayout>12\n21</GridLayout></Level>";
    const std::string level = "<Level playerFacingName=\"caterpillar\">" + body + "</Level>";
    return "<data><Stages>" + (first ? level + filler : filler + level) +
           "<Level playerFacingName=\"flight\"/></Stages><Tutorials/><DailyChallenges><Level><GridLayout>12\n21"
           "</GridLayout></Level></DailyChallenges></data>";
}

/// One board built from a level.
class EngineWorld {
public:
    explicit EngineWorld(const std::string& body, double seed = 1, bool firstStage = false)
        : data(levelFile(body, firstStage)) {
        data.start();
        dm = data.locator().dataManager();
        dm->setCurrentLevelData("Stage", firstStage ? 0 : 1);
        listen();
        build(seed);
    }
    /// A whole level file; the level of that type and index.
    struct FileLevel {
        std::string fileText;
        std::string type;
        int index = 0;
    };
    EngineWorld(const FileLevel& level, double seed) : data(level.fileText) {
        data.start();
        dm = data.locator().dataManager();
        dm->setCurrentLevelData(level.type, level.index);
        listen();
        build(seed);
    }
    /// Another level of the same file.
    void useLevel(const std::string& type, int index, double seed) {
        dm->setCurrentLevelData(type, index);
        build(seed);
    }
    ~EngineWorld() {
        if (board) board->destroy();
    }

    void build(double seed) {
        if (board) board->destroy();
        dm->onResetGame();  // as the game panel does when it opens a level
        core::common::util::RandomSeed::seed(seed);
        puzzle::engine::board::BoardServices services;
        services.dataManager = dm;
        services.eventBus = data.bus;
        services.tweens = data.tweens;
        services.gameServices = data.locator().gameServices();
        services.host = &host;
        board = std::make_shared<Board>(services);
        refusal = board->initialize(dm->currentLevelData());
    }

    /// Starts the level and runs its intro until input is taken.
    void start() {
        board->onStartNewGame(false);
        advance(2.9);
    }

    /// Ticks of 30 ms, the tween engine first.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.03) {
            data.tweens->advanceTime(0.03);
            now += 0.03;
            board->update(now, 0.03);
        }
    }
    /// Until the board is settled, at most 30 s.
    void settle() {
        for (int i = 0; i < 1000 && !board->isSettled(); ++i) advance(0.03);
    }

    [[nodiscard]] double unit() const { return board->gridProperties().unitSize; }
    [[nodiscard]] double cx(int col) const { return board->gridProperties().gridX + (col + 0.5) * unit(); }
    [[nodiscard]] double cy(int row) const { return board->gridProperties().gridY + (row + 0.5) * unit(); }

    /// Touch at (col, row), then the finger travels (dx, dy) cells (a unit direction) times `halves` / 2, in
    /// half-cell moves 0.07 s apart; by default one cell per unit of (dx, dy).
    void dragFinger(int col, int row, int dx, int dy, int halves = 0) {
        board->onInputDown(cx(col), cy(row));
        if (halves == 0) halves = 2 * std::max(std::abs(dx), std::abs(dy));
        const int n = std::max(std::abs(dx), std::abs(dy));
        const int ux = n == 0 ? 0 : dx / n;
        const int uy = n == 0 ? 0 : dy / n;
        for (int i = 1; i <= halves; ++i) {
            board->onInputMove(cx(col) + ux * unit() * i / 2.0, cy(row) + uy * unit() * i / 2.0);
            data.tweens->advanceTime(0.07);
        }
        data.tweens->advanceTime(0.5);
        fingerX = cx(col) + ux * unit() * halves / 2.0;
        fingerY = cy(row) + uy * unit() * halves / 2.0;
    }
    void release() { board->onInputUp(fingerX, fingerY); }
    /// A full move: drag, release, cascade to rest.
    void move(int col, int row, int dx, int dy) {
        dragFinger(col, row, dx, dy);
        release();
        settle();
    }

    [[nodiscard]] Tile* at(int col, int row) const { return board->getTileAt(col, row); }
    [[nodiscard]] std::string value(int col, int row) const {
        const Tile* t = at(col, row);
        return t == nullptr ? "none" : t->generation().toString();
    }

    /// The board as text: per cell the colour id of its tile ('.' empty, '#' hole), rows joined by '/'.
    [[nodiscard]] std::string colours() const {
        const auto& props = board->gridProperties();
        std::string out;
        for (int r = 0; r < props.rows; ++r) {
            if (r > 0) out += '/';
            for (int c = 0; c < props.cols; ++c) {
                const auto* cell = board->gridSpaces().at(c, r);
                const Tile* t = cell->myTile();
                if (!cell->isPlayableSpace()) {
                    out += '#';
                } else if (t == nullptr) {
                    out += '.';
                } else if (t->kind() == puzzle::engine::pieces::TileKind::Destructible) {
                    out += 'x';
                } else if (t->kind() == puzzle::engine::pieces::TileKind::Divisible) {
                    out += 'd';
                } else {
                    out += static_cast<char>('0' + props.getColorIdFromColor(t->myColor()));
                }
            }
        }
        return out;
    }

    /// Every tile: kind, colour, size, orientation, place, value, movable, toxins; in list order.
    [[nodiscard]] std::string describe() const {
        std::ostringstream out;
        for (const auto& t : board->tiles()) {
            out << t->getType() << ':' << t->myColor() << ':' << t->size() << (t->isVertical() ? 'v' : 'h') << '@'
                << t->col() << ',' << t->row() << '=' << t->generation().toString() << (t->isMovable() ? "" : "!")
                << '~' << t->numToxins() << ' ';
        }
        for (const auto& g : board->glassSpaces())
            out << "glass@" << g->col() << ',' << g->row() << '=' << g->numGlassLeft() << ' ';
        return out.str();
    }

    std::vector<std::string> events;
    std::vector<std::any> eventData;

    puzzledata_test::DataWorld data;
    std::shared_ptr<puzzle::data::DataManager> dm;
    RecordingHost host;
    std::shared_ptr<Board> board;
    std::optional<std::string> refusal;
    double now = 0;
    double fingerX = 0;
    double fingerY = 0;

private:
    void listen() {
        using puzzle::events::AchievementEvent;
        for (const auto type :
             {AchievementEvent::ON_ANY_MERGE_MADE, AchievementEvent::ON_MAMA_MATCH_MADE,
              AchievementEvent::ON_BOARD_UPDATE, AchievementEvent::ON_TILE_RELEASED, AchievementEvent::ON_UNDO}) {
            data.bus->addDisplayEventListener(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    events.push_back(e.type());
                    eventData.push_back(e.data());
                }));
        }
    }
};

}  // namespace engine_test

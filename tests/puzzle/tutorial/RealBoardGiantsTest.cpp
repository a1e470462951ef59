// The giants lesson on the real board, played by a small driver that reads the board and drags same-coloured
// pieces together until five giants are made and the lesson ends the tutorial level.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

#include "platform/display/TouchEvent.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"
#include "support/PanelWorld.hpp"

namespace script_test {
namespace {

using gamepanel_test::GamePanel;
using gamepanel_test::PanelWorld;
using puzzle::engine::pieces::Tile;
using Z = puzzle::tutorial::ZorbelMessagingHandler;

/// The real script, begun at the giants lesson.
class GiantsFirstScript : public Z {
public:
    using Z::Z;
    void onGamePanelOpened() override { startSequence(SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS); }
};

struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator<(Cell a, Cell b) { return a.col != b.col ? a.col < b.col : a.row < b.row; }
    friend bool operator==(Cell a, Cell b) { return a.col == b.col && a.row == b.row; }
};

class Driver {
public:
    Driver(PanelWorld& world, GamePanel& panel) : world_(world), panel_(panel) {}

    puzzle::engine::board::Board& board() {
        return *dynamic_cast<puzzle::engine::adapters::PlayBoard&>(*panel_.board()).board();
    }

    /// One drag that brings two pieces of a kind together; false when none is found.
    bool mergeOnce() {
        const auto& tiles = board().tiles();
        // Pairs of large pieces first (a giant), then pairs of small ones.
        for (const int size : {2, 1}) {
            for (const auto& a : tiles) {
                if (!fits(*a, size)) continue;
                for (const auto& b : tiles) {
                    if (a == b || !fits(*b, size) || a->myColor() != b->myColor() || a->isVertical() != b->isVertical())
                        continue;
                    for (const Cell goal : besides(*b)) {
                        if (auto path = route(*a, goal)) {
                            drag({a->col(), a->row()}, *path);
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

private:
    static bool fits(const Tile& t, int size) { return t.myColor() != 0 && t.size() == size && t.isMovable(); }

    /// The anchors from which a piece like `t` lines up with it into a bigger piece.
    std::vector<Cell> besides(const Tile& t) {
        if (t.size() == 1)
            return {{t.col() - 1, t.row()}, {t.col() + 1, t.row()}, {t.col(), t.row() - 1}, {t.col(), t.row() + 1}};
        if (t.isVertical()) return {{t.col() - 1, t.row()}, {t.col() + 1, t.row()}};
        return {{t.col(), t.row() - 1}, {t.col(), t.row() + 1}};
    }

    /// Whether the piece may stand with its anchor at `at`: every cell inside the grid and either its own or a
    /// small tile that it can push aside.
    bool free(const Tile& t, Cell at) {
        const auto& props = board().gridProperties();
        for (int c = at.col; c < at.col + t.gridWidth(); ++c)
            for (int r = at.row; r < at.row + t.gridHeight(); ++r) {
                if (c < 0 || r < 0 || c >= props.cols || r >= props.rows) return false;
                const Tile* there = board().getTileAt(c, r);
                if (there == &t) continue;
                if (there == nullptr || there->size() != 1 || !there->isMovable()) return false;
            }
        return true;
    }

    /// Cell steps from the piece's anchor to `goal` through small tiles, shortest first.
    std::optional<std::vector<std::pair<int, int>>> route(const Tile& t, Cell goal) {
        const Cell start{t.col(), t.row()};
        if (!free(t, goal)) return std::nullopt;
        std::map<Cell, Cell> from{{start, start}};
        std::deque<Cell> open{start};
        while (!open.empty()) {
            const Cell at = open.front();
            open.pop_front();
            if (at == goal) break;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const Cell next{at.col + dx, at.row + dy};
                if (from.count(next) != 0 || !free(t, next)) continue;
                from[next] = at;
                open.push_back(next);
            }
        }
        if (from.count(goal) == 0) return std::nullopt;
        std::vector<std::pair<int, int>> steps;
        for (Cell at = goal; !(at == start); at = from[at]) {
            const Cell back = from[at];
            steps.insert(steps.begin(), {at.col - back.col, at.row - back.row});
        }
        return steps;
    }

    void drag(Cell start, const std::vector<std::pair<int, int>>& steps) {
        const auto& props = board().gridProperties();
        const double unit = props.unitSize;
        double x = props.gridX + (start.col + 0.5) * unit;
        double y = props.gridY + (start.row + 0.5) * unit;
        panel_.onInputDown(x, y);
        for (const auto& [dx, dy] : steps) {
            for (int q = 1; q <= 4; ++q) {
                panel_.onInputMove(x + dx * unit * q / 4, y + dy * unit * q / 4);
                world_.run(30);
            }
            x += dx * unit;
            y += dy * unit;
        }
        panel_.onInputUp(x, y);
        world_.run(3000);
    }

    PanelWorld& world_;
    GamePanel& panel_;
};

TEST(RealBoardGiants, ADriverMakesFiveGiantsAndTheLessonEndsTheLevel) {
    PanelWorld world;
    auto script = std::make_shared<GiantsFirstScript>(world.data.locator());
    auto& panel = world.openWithArt("Tutorial", 0, 7, script);
    world.run(4500);
    ASSERT_EQ(script->currentSequenceName().value_or(""), Z::SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS);
    Driver driver(world, panel);
    int coloured = 0;
    for (const auto& tile : driver.board().tiles()) coloured += tile->myColor() != 0 ? 1 : 0;
    EXPECT_EQ(coloured, 10) << "the lesson's ten small pieces";

    for (int drags = 0; drags < 60 && world.dm().mamaMatchesMade() < 5; ++drags)
        ASSERT_TRUE(driver.mergeOnce()) << "no two pieces of a kind left to bring together";
    ASSERT_GE(world.dm().mamaMatchesMade(), 5);
    EXPECT_EQ(script->currentMessageStep(), 2) << "the closing words";
    world.run(1100);
    const auto layer =
        std::static_pointer_cast<platform::display::DisplayObject>(panel.elementsLayer()->parent()->shared_from_this());
    for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
        platform::display::Touch touch;
        touch.id = 1;
        touch.phase = phase;
        touch.globalX = 240;
        touch.globalY = 740;
        touch.setTarget(layer);
        platform::display::TouchEvent event({touch}, 0);
        layer->dispatchEvent(event);
    }
    EXPECT_NE(std::find(world.log.begin(), world.log.end(), "bus onFinishTutorialLevel"), world.log.end());
    EXPECT_NE(std::find(world.log.begin(), world.log.end(), "bus openGameOverPopup"), world.log.end());
}

}  // namespace
}  // namespace script_test

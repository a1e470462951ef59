// soliva_drag_recorder: plays a level of the level file on the game's board, headless, with a seed, greedily for
// score (each move the one-cell drag that scores most once its cascade has settled), and writes every drag the
// board counted as touch lines of an --input script for a headless run of soliva.
//
// The board's draws decide the moves: rerun it when they change (the level, the level maker, the refill).
//
//   soliva_drag_recorder --levels assets/config/levels.xml --level Stage:0 --seed 7 --start-ms 11000
//       --grid 39,193,81 --out tests/e2e/scripts/stage0-seed7.txt
//
// --extra N adds N drags after the moves run out, as when the out-of-moves offer grants N moves; they follow a
// "# after the offer" line, timed from 0.
// --pause-ms N is the pause between a settled board and the next drag (700 unless given).
// --below N keeps only lines whose score stays at most N (a first stage played short of its unlock).
// --beam N keeps the N most promising lines after each move instead of the one that scores most: promise is the
// score plus the pairs of like tiles one cell apart, which a later move can merge.
//
// --grid is the grid's top-left corner and cell size in screen pixels of the headless 480 x 762 stage;
// --start-ms is when the first drag may begin (the board takes input by then). The script holds only the drags.
//
// --tutorial plays the first tutorial level (Tutorial:0) on the game screen with the game's own pieces and tutorial
// script instead: it taps through each step that waits for a tap once its lock has cleared, makes the drags each
// lesson asks for and writes every tap and drag with its time, and before them a comment line
// "# <ms> step <sequence>#<step>" at each step the script begins. The first merge and the score and giants lessons
// bring two pieces of a kind together, read from the board; the two push-through drags are fixed (the first sweeps
// every cell where its marked tiles may be, the second goes round the lesson's fixed layout). --start-ms is then
// the time of the run at which the game screen opens; --grid is not needed (the screen and the stage share pixels).
//
//   soliva_drag_recorder --tutorial --levels assets/config/levels.xml --level Tutorial:0 --seed 7
//       --start-ms 300 --out tests/e2e/scripts/tutorial0-seed7.txt
//
// --overlay plays a tutorial level that the tutorial overlay runs (Tutorial:1 or Tutorial:2 of the packaged file) on
// the game screen with the game's own pieces: it taps each of the overlay's lines once its lock has cleared and drags
// each scripted move along its path (tests/support/OverlayLevelPlayer.hpp), and writes every tap and drag with its
// time. --start-ms is the time of the run at which the game screen opens, as with --tutorial.
//
//   soliva_drag_recorder --overlay --levels assets/config/levels.xml --level Tutorial:1 --seed 7
//       --start-ms 300 --out tests/e2e/scripts/tutorial1-seed7.txt
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The panel world's default level file is unused: the recorder reads the one named by --levels.
#ifndef SOLIVA_SOURCE_DIR
#define SOLIVA_SOURCE_DIR "."
#endif

#include "core/common/util/SharedRandomSource.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"
#include "support/EngineWorld.hpp"
#include "support/OverlayLevelPlayer.hpp"
#include "support/PanelWorld.hpp"

namespace {

using core::common::BigInt;
using engine_test::EngineWorld;

struct Move {
    int col = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
};

struct Options {
    std::string levelsFile;
    std::string levelType = "Stage";
    int levelIndex = 0;
    double seed = 0;
    double startMs = 0;
    double gridX = 0;
    double gridY = 0;
    double cell = 0;
    std::string out;
    int beam = 1;
    int extra = 0;
    std::optional<double> below;
    double pauseMs = 700;
    bool tutorial = false;
    bool overlay = false;
};

/// What a line of moves leaves on the board.
struct Outcome {
    bool counted = false;  ///< the last move was counted by the board
    std::string score;
    BigInt scoreValue;
    double settleMs = 0;  ///< from the last release until the board was settled
    int movesLeft = 0;
    int nearPairs = 0;  ///< tiles of one colour and size whose anchors are two cells apart or closer
};

int nearPairs(const EngineWorld& world) {
    int pairs = 0;
    const auto& tiles = world.board->tiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& a = *tiles[i];
        if (a.myColor() == 0) continue;
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            const auto& b = *tiles[j];
            if (b.myColor() != a.myColor() || b.size() != a.size() || b.isVertical() != a.isVertical()) continue;
            if (std::abs(a.col() - b.col()) + std::abs(a.row() - b.row()) <= 2 * a.gridWidth()) ++pairs;
        }
    }
    return pairs;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A fresh board of the level played through `moves`; after the first `grantAfter` moves it is given the
/// --extra moves.
Outcome play(const Options& options, const std::string& levels, const std::vector<Move>& moves,
             std::size_t grantAfter = 0) {
    EngineWorld world(EngineWorld::FileLevel{levels, options.levelType, options.levelIndex}, options.seed);
    if (world.refusal) throw std::runtime_error("the board refused the level: " + *world.refusal);
    world.start();
    world.settle();
    Outcome outcome;
    for (const Move& move : moves) {
        const int before = world.dm->numMovesMade();
        world.dragFinger(move.col, move.row, move.dx, move.dy);
        world.release();
        const double released = world.now;
        world.settle();
        outcome.settleMs = (world.now - released) * 1000;
        outcome.counted = world.dm->numMovesMade() == before + 1;
        if (!outcome.counted) break;
        if (grantAfter > 0 && --grantAfter == 0) world.dm->setNumMovesMade(world.dm->numMovesMade() - options.extra);
    }
    outcome.scoreValue = world.dm->score();
    outcome.score = outcome.scoreValue.toString();
    outcome.movesLeft = world.dm->numMovesLeft();
    outcome.nearPairs = nearPairs(world);
    return outcome;
}

/// Every one-cell drag of a movable tile, from the cell of its anchor.
std::vector<Move> candidates(const Options& options, const std::string& levels, const std::vector<Move>& moves) {
    EngineWorld world(EngineWorld::FileLevel{levels, options.levelType, options.levelIndex}, options.seed);
    world.start();
    world.settle();
    for (const Move& move : moves) world.move(move.col, move.row, move.dx, move.dy);
    std::vector<Move> out;
    for (const auto& tile : world.board->tiles()) {
        if (!tile->isMovable()) continue;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            out.push_back({tile->col(), tile->row(), dx, dy});
    }
    return out;
}

double parseNumber(const std::string& flag, const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw std::invalid_argument(flag + " needs a number, not \"" + text + "\"");
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    bool haveGrid = false;
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--tutorial") {
            options.tutorial = true;
            continue;
        }
        if (flag == "--overlay") {
            options.overlay = true;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--levels") {
            options.levelsFile = value;
        } else if (flag == "--level") {
            const auto colon = value.find(':');
            if (colon == std::string::npos) throw std::invalid_argument("--level needs KIND:INDEX");
            options.levelType = value.substr(0, colon);
            options.levelIndex = static_cast<int>(parseNumber(flag, value.substr(colon + 1)));
            haveLevel = true;
        } else if (flag == "--seed") {
            options.seed = parseNumber(flag, value);
        } else if (flag == "--start-ms") {
            options.startMs = parseNumber(flag, value);
        } else if (flag == "--grid") {
            std::vector<double> parts;
            std::stringstream in(value);
            for (std::string part; std::getline(in, part, ',');) parts.push_back(parseNumber(flag, part));
            if (parts.size() != 3 || parts[2] <= 0) throw std::invalid_argument("--grid needs X,Y,CELL");
            options.gridX = parts[0];
            options.gridY = parts[1];
            options.cell = parts[2];
            haveGrid = true;
        } else if (flag == "--beam") {
            options.beam = static_cast<int>(parseNumber(flag, value));
            if (options.beam < 1) throw std::invalid_argument("--beam needs 1 or more");
        } else if (flag == "--below") {
            options.below = parseNumber(flag, value);
        } else if (flag == "--extra") {
            options.extra = static_cast<int>(parseNumber(flag, value));
            if (options.extra < 0) throw std::invalid_argument("--extra needs 0 or more");
        } else if (flag == "--pause-ms") {
            options.pauseMs = parseNumber(flag, value);
            if (options.pauseMs < 0) throw std::invalid_argument("--pause-ms needs 0 or more");
        } else if (flag == "--out") {
            options.out = value;
        } else {
            throw std::invalid_argument("unknown flag " + flag);
        }
    }
    if (options.tutorial && !haveLevel) options.levelType = "Tutorial";
    if (options.tutorial && (options.levelType != "Tutorial" || options.levelIndex != 0))
        throw std::invalid_argument("--tutorial plays the first tutorial level, Tutorial:0");
    if (options.overlay && (options.tutorial || options.levelType != "Tutorial" || options.levelIndex < 1))
        throw std::invalid_argument("--overlay plays a tutorial level after the first, Tutorial:1 or later");
    if (options.levelsFile.empty() || options.out.empty() || (!haveGrid && !options.tutorial && !options.overlay))
        throw std::invalid_argument("--levels, --grid and --out are needed");
    return options;
}

/// A drag as the finger makes it: down on the cell's centre, four quarter-cell moves 50 ms apart, up 100 ms later.
void writeDrag(std::ostream& out, const Options& options, const Move& move, double atMs) {
    const double x = options.gridX + (move.col + 0.5) * options.cell;
    const double y = options.gridY + (move.row + 0.5) * options.cell;
    const auto point = [&](int quarters) {
        return std::to_string(static_cast<long>(x + move.dx * options.cell * quarters / 4)) + " " +
               std::to_string(static_cast<long>(y + move.dy * options.cell * quarters / 4));
    };
    out << static_cast<long>(atMs) << " down " << point(0) << "\n";
    for (int q = 1; q <= 4; ++q) out << static_cast<long>(atMs + 50.0 * q) << " move " << point(q) << "\n";
    out << static_cast<long>(atMs + 300) << " up " << point(4) << "\n";
}

/// The time a drag takes from its down to its up (the pause after the board has settled is --pause-ms).
constexpr double kDragMs = 300;
/// What a pair of like tiles one move from merging adds to a line's promise.
constexpr int kPairPromise = 4;

// --- The first tutorial level on the game screen ---

using TutorialScript = puzzle::tutorial::ZorbelMessagingHandler;
using puzzle::engine::pieces::Tile;

struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator<(Cell a, Cell b) { return a.col != b.col ? a.col < b.col : a.row < b.row; }
    friend bool operator==(Cell a, Cell b) { return a.col == b.col && a.row == b.row; }
};
using Steps = std::vector<std::pair<int, int>>;

/// A tap on the board's lower half; under a lesson's scrim it steps the lesson.
constexpr double kTapX = 240;
constexpr double kTapY = 600;
/// How long after a step begins its tap comes: its one-second lock and a margin for the run's frames.
constexpr double kTapAfterStepMs = 1300;
/// How long after the board settles the next drag begins.
constexpr double kDragAfterSettledMs = 700;
/// The frame of the in-process run.
constexpr double kFrameMs = 10;
/// Without a lesson, or after its tap, this long is a stall.
constexpr double kStallMs = 30000;
/// More drags than this in one step do not pass it.
constexpr int kMaxDragsPerStep = 60;

/// Plays the lessons on a game screen of the panel world and keeps every touch line with its time.
class TutorialPlayer {
public:
    TutorialPlayer(const Options& options, const std::string& levels) : options_(options), world_(levels) {
        // The toolbox's unseeded draws from the runtime's seeded source, as in the game, so that runs repeat.
        core::common::util::SharedRandomSource::use(&world_.data.runtime->random());
        panel_ = &world_.openWithArt(options.levelType, options.levelIndex, static_cast<std::uint32_t>(options.seed));
        script_ = dynamic_cast<TutorialScript*>(panel_->messagingHandler().get());
        if (script_ == nullptr) throw std::runtime_error("the game screen has no tutorial script");
    }

    ~TutorialPlayer() { core::common::util::SharedRandomSource::use(nullptr); }
    TutorialPlayer(const TutorialPlayer&) = delete;
    TutorialPlayer& operator=(const TutorialPlayer&) = delete;

    /// Until the script ends the level; throws when a lesson stalls, a tap does not step it or its drags do not
    /// pass it.
    void play() {
        std::string key;
        double stepStart = 0;
        int tapsThisStep = 0;
        int dragsThisStep = 0;
        while (!finished()) {
            const std::string now =
                script_->currentSequenceName().value_or("-") + "#" + std::to_string(script_->currentMessageStep());
            if (now != key) {
                key = now;
                stepStart = ms_;
                tapsThisStep = 0;
                dragsThisStep = 0;
                // A comment line that names the step, for the runs that look at each lesson's screen.
                lines_.push_back("# " + std::to_string(static_cast<long>(std::lround(ms_ + options_.startMs))) +
                                 " step " + key);
                std::fprintf(stderr, "%s\n%s\n", lines_.back().c_str(), tilesText().c_str());
            }
            const bool inSequence = script_->currentSequenceName().has_value();
            if (inSequence && !script_->isBoardInputAllowed()) {
                if (tapsThisStep > 0 && ms_ - stepStart >= kTapAfterStepMs + kStallMs)
                    throw std::runtime_error("the tap did not step " + key);
                if (tapsThisStep == 0 && ms_ - stepStart >= kTapAfterStepMs) {
                    tap();
                    ++tapsThisStep;
                }
            } else if (inSequence && board().isSettled() && ms_ - stepStart >= kTapAfterStepMs &&
                       ms_ - settledSince_ >= kDragAfterSettledMs) {
                if (++dragsThisStep > kMaxDragsPerStep) throw std::runtime_error("the drags do not pass " + key);
                dragForLesson(*script_->currentSequenceName(), key);
            } else if (ms_ - stepStart > kStallMs && !inSequence) {
                throw std::runtime_error("no lesson runs after " + key);
            }
            tick();
        }
        // The level select after the level.
        for (int i = 0; i < 100; ++i) tick();
    }

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] int taps() const { return taps_; }
    [[nodiscard]] int drags() const { return drags_; }
    [[nodiscard]] double finishedMs() const { return finishedMs_ + options_.startMs; }

private:
    puzzle::engine::board::Board& board() {
        return *dynamic_cast<puzzle::engine::adapters::PlayBoard&>(*panel_->board()).board();
    }
    /// The board's pieces, for the progress output: colour, size, orientation and anchor.
    std::string tilesText() {
        std::string out;
        for (const auto& t : board().tiles())
            out += "  " + std::to_string(t->myColor()) + ":" + std::to_string(t->size()) +
                   (t->isVertical() ? "v@" : "h@") + std::to_string(t->col()) + "," + std::to_string(t->row());
        return out;
    }
    bool finished() {
        if (finishedMs_ < 0 &&
            std::find(world_.log.begin(), world_.log.end(), "bus onFinishTutorialLevel") != world_.log.end())
            finishedMs_ = ms_;
        return finishedMs_ >= 0;
    }

    void tick() {
        world_.run(kFrameMs);
        ms_ += kFrameMs;
        if (!board().isSettled()) settledSince_ = ms_;
    }
    void wait(double ms) {
        for (double t = 0; t < ms - 1e-9; t += kFrameMs) tick();
    }
    void line(const std::string& what, double x, double y) {
        lines_.push_back(std::to_string(static_cast<long>(std::lround(ms_ + options_.startMs))) + " " + what + " " +
                         std::to_string(static_cast<long>(x)) + " " + std::to_string(static_cast<long>(y)));
    }

    void touchLayer(platform::display::TouchPhase phase) {
        const auto layer = std::static_pointer_cast<platform::display::DisplayObject>(
            panel_->elementsLayer()->parent()->shared_from_this());
        platform::display::Touch touch;
        touch.id = 1;
        touch.phase = phase;
        touch.globalX = kTapX;
        touch.globalY = kTapY;
        touch.setTarget(layer);
        platform::display::TouchEvent event({touch}, 0);
        layer->dispatchEvent(event);
    }
    void tap() {
        line("down", kTapX, kTapY);
        touchLayer(platform::display::TouchPhase::Began);
        wait(50);
        line("up", kTapX, kTapY);
        touchLayer(platform::display::TouchPhase::Ended);
        ++taps_;
    }

    /// A drag from the cell's centre along cell steps, a quarter cell each 50 ms, released 100 ms after the last.
    void drag(Cell start, const Steps& steps) {
        const auto& props = board().gridProperties();
        const double unit = props.unitSize;
        double x = props.gridX + (start.col + 0.5) * unit;
        double y = props.gridY + (start.row + 0.5) * unit;
        line("down", x, y);
        panel_->onInputDown(x, y);
        for (const auto& [dx, dy] : steps) {
            for (int q = 1; q <= 4; ++q) {
                wait(50);
                const double px = x + dx * unit * q / 4;
                const double py = y + dy * unit * q / 4;
                line("move", px, py);
                panel_->onInputMove(px, py);
            }
            x += dx * unit;
            y += dy * unit;
        }
        wait(100);
        line("up", x, y);
        panel_->onInputUp(x, y);
        std::fprintf(stderr, "drag from (%d,%d), %zu cells\n", start.col, start.row, steps.size());
        ++drags_;
        settledSince_ = ms_;
    }

    void dragForLesson(const std::string& sequence, const std::string& key) {
        constexpr std::pair<int, int> kRight{1, 0}, kLeft{-1, 0}, kUp{0, -1}, kDown{0, 1};
        if (sequence == TutorialScript::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1 ||
            sequence == TutorialScript::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2) {
            if (pushed_.count(sequence) != 0)
                throw std::runtime_error("the fixed push-through drag did not pass " + key);
            pushed_.insert(sequence);
            if (sequence == TutorialScript::SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1) {
                // The lesson marks three tiles at unseeded cells inside the border, which the recorder cannot
                // foresee: the merged piece at (2, 3) and (3, 3) sweeps every inner cell in one drag instead.
                drag({2, 3}, {kLeft, kUp, kRight, kUp, kLeft});
            } else {
                // The vertical piece at (0, 0) goes round so that it meets each other vertical piece side by side.
                drag({0, 0}, {kRight, kDown, kDown, kDown, kLeft, kRight, kUp, kRight, kUp, kRight, kUp, kRight});
            }
            return;
        }
        if (!mergeOnce()) throw std::runtime_error("no two pieces of a kind to bring together at " + key);
    }

    /// One drag that brings two pieces of a kind together, large pieces first; false when none is found.
    bool mergeOnce() {
        const auto& tiles = board().tiles();
        for (const int size : {2, 1})
            for (const auto& a : tiles) {
                if (!fits(*a, size)) continue;
                for (const auto& b : tiles) {
                    if (a == b || !fits(*b, size) || a->myColor() != b->myColor() || a->isVertical() != b->isVertical())
                        continue;
                    for (const Cell goal : besides(*b))
                        if (auto path = route(*a, goal)) {
                            drag({a->col(), a->row()}, *path);
                            return true;
                        }
                }
            }
        return false;
    }
    static bool fits(const Tile& t, int size) { return t.myColor() != 0 && t.size() == size && t.isMovable(); }
    /// The anchors from which a piece like `t` lines up with it into a bigger piece.
    static std::vector<Cell> besides(const Tile& t) {
        if (t.size() == 1)
            return {{t.col() - 1, t.row()}, {t.col() + 1, t.row()}, {t.col(), t.row() - 1}, {t.col(), t.row() + 1}};
        if (t.isVertical()) return {{t.col() - 1, t.row()}, {t.col() + 1, t.row()}};
        return {{t.col(), t.row() - 1}, {t.col(), t.row() + 1}};
    }
    /// Whether the piece may stand with its anchor at `at`: every cell inside the grid and its own, empty or a
    /// small movable tile it can push aside.
    bool free(const Tile& t, Cell at) {
        const auto& props = board().gridProperties();
        for (int c = at.col; c < at.col + t.gridWidth(); ++c)
            for (int r = at.row; r < at.row + t.gridHeight(); ++r) {
                if (c < 0 || r < 0 || c >= props.cols || r >= props.rows) return false;
                if (!board().gridSpaces().at(c, r)->isPlayableSpace()) return false;
                const Tile* there = board().getTileAt(c, r);
                if (there == &t || there == nullptr) continue;
                if (there->size() != 1 || !there->isMovable()) return false;
            }
        return true;
    }
    /// Cell steps from the piece's anchor to `goal`, shortest first.
    std::optional<Steps> route(const Tile& t, Cell goal) {
        const Cell start{t.col(), t.row()};
        if (goal == start || !free(t, goal)) return std::nullopt;
        std::map<Cell, Cell> from{{start, start}};
        std::deque<Cell> open{start};
        while (!open.empty() && from.count(goal) == 0) {
            const Cell at = open.front();
            open.pop_front();
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const Cell next{at.col + dx, at.row + dy};
                if (from.count(next) != 0 || !free(t, next)) continue;
                from[next] = at;
                open.push_back(next);
            }
        }
        if (from.count(goal) == 0) return std::nullopt;
        Steps steps;
        for (Cell at = goal; !(at == start); at = from[at]) {
            const Cell back = from[at];
            steps.insert(steps.begin(), {at.col - back.col, at.row - back.row});
        }
        return steps;
    }

    const Options& options_;
    gamepanel_test::PanelWorld world_;
    gamepanel_test::GamePanel* panel_ = nullptr;
    TutorialScript* script_ = nullptr;
    double ms_ = 0;
    double settledSince_ = 0;
    double finishedMs_ = -1;
    std::set<std::string> pushed_;
    std::vector<std::string> lines_;
    int taps_ = 0;
    int drags_ = 0;
};

/// Plays the first tutorial level and writes its touch lines.
void recordTutorial(const Options& options, const std::string& levels) {
    TutorialPlayer player(options, levels);
    player.play();
    std::ostringstream script;
    script << "# " << options.levelType << ":" << options.levelIndex << " with seed " << static_cast<long>(options.seed)
           << ": the first tutorial level's five lessons, " << player.taps() << " taps and " << player.drags()
           << " drags; the level ends at " << static_cast<long>(player.finishedMs()) << " ms.\n"
           << "# Written by soliva_drag_recorder --tutorial --levels " << options.levelsFile << " --level "
           << options.levelType << ":" << options.levelIndex << " --seed " << static_cast<long>(options.seed)
           << " --start-ms " << static_cast<long>(options.startMs) << " --out " << options.out
           << "; the whole run, taps and drags. Rerun it when the board's draws or the lessons change.\n";
    for (const std::string& l : player.lines()) script << l << "\n";
    std::ofstream out(options.out, std::ios::trunc);
    out << script.str();
    if (!out) throw std::runtime_error("cannot write " + options.out);
}

/// Plays a level of the tutorial overlay and writes its touch lines.
void recordOverlay(const Options& options, const std::string& levels) {
    overlay_play::OverlayLevelPlayer player(levels, options.levelIndex, static_cast<std::uint32_t>(options.seed),
                                            options.startMs);
    player.play();
    std::ostringstream script;
    script << "# " << options.levelType << ":" << options.levelIndex << " with seed " << static_cast<long>(options.seed)
           << ": the tutorial overlay's level, " << player.taps() << " taps and " << player.drags()
           << " drags; the level ends at " << std::lround(player.ms() + options.startMs) << " ms.\n"
           << "# Written by soliva_drag_recorder --overlay --levels " << options.levelsFile << " --level "
           << options.levelType << ":" << options.levelIndex << " --seed " << static_cast<long>(options.seed)
           << " --start-ms " << static_cast<long>(options.startMs) << " --out " << options.out
           << "; every tap and drag. Rerun it when the board's draws or the overlay's scripts change.\n";
    for (const std::string& l : player.lines()) script << l << "\n";
    std::ofstream out(options.out, std::ios::trunc);
    out << script.str();
    if (!out) throw std::runtime_error("cannot write " + options.out);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva_drag_recorder: %s\n", e.what());
        return 2;
    }
    platform::trace::Trace::setSink([](std::string_view) {});
    const auto began = std::chrono::steady_clock::now();
    try {
        const std::string levels = readText(options.levelsFile);
        if (options.tutorial || options.overlay) {
            if (options.tutorial) {
                recordTutorial(options, levels);
            } else {
                recordOverlay(options, levels);
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::fprintf(stderr, "soliva_drag_recorder: wrote %s in %.1f s\n", options.out.c_str(), seconds);
            return 0;
        }
        // Each line with its outcome; one line is plain greed.
        struct Line {
            std::vector<Move> moves;
            std::vector<double> settleMs;
            Outcome outcome;
        };
        const auto promise = [](const Outcome& o) { return BigInt::plus(o.scoreValue, kPairPromise * o.nearPairs); };
        std::vector<Line> beam{Line{{}, {}, play(options, levels, {})}};
        while (beam.front().outcome.movesLeft > 0) {
            std::vector<Line> next;
            for (const Line& line : beam) {
                for (const Move& candidate : candidates(options, levels, line.moves)) {
                    Line grown = line;
                    grown.moves.push_back(candidate);
                    grown.outcome = play(options, levels, grown.moves);
                    if (!grown.outcome.counted) continue;
                    if (options.below && BigInt::compare(grown.outcome.scoreValue, *options.below) > 0) continue;
                    grown.settleMs.push_back(grown.outcome.settleMs);
                    next.push_back(std::move(grown));
                }
            }
            if (next.empty())
                throw std::runtime_error("no drag is counted after " + std::to_string(beam.front().moves.size()) +
                                         " moves");
            // Greed ranks by score alone, so that its first best is kept on ties; a beam by promise.
            std::stable_sort(next.begin(), next.end(), [&](const Line& a, const Line& b) {
                return options.beam == 1 ? BigInt::compare(a.outcome.scoreValue, b.outcome.scoreValue) > 0
                                         : BigInt::compare(promise(a.outcome), promise(b.outcome)) > 0;
            });
            if (next.size() > static_cast<std::size_t>(options.beam))
                next.resize(static_cast<std::size_t>(options.beam));
            beam = std::move(next);
            const Line& best = beam.front();
            const Move& m = best.moves.back();
            std::fprintf(stderr, "move %zu: (%d,%d) by (%d,%d), score %s\n", best.moves.size(), m.col, m.row, m.dx,
                         m.dy, best.outcome.score.c_str());
        }
        // The line that scores most at the end.
        const Line* bestLine = &beam.front();
        for (const Line& line : beam)
            if (BigInt::compare(line.outcome.scoreValue, bestLine->outcome.scoreValue) > 0) bestLine = &line;
        const std::vector<Move>& moves = bestLine->moves;
        const std::vector<double>& settleMs = bestLine->settleMs;
        // The granted moves, each the one that scores most.
        std::vector<Move> extraMoves = moves;
        std::vector<double> extraSettleMs;
        for (int i = 0; i < options.extra; ++i) {
            std::optional<Move> best;
            Outcome bestOutcome;
            for (const Move& candidate : candidates(options, levels, extraMoves)) {
                auto line = extraMoves;
                line.push_back(candidate);
                const Outcome outcome = play(options, levels, line, moves.size());
                if (outcome.counted && (!best || BigInt::compare(outcome.scoreValue, bestOutcome.scoreValue) > 0)) {
                    best = candidate;
                    bestOutcome = outcome;
                }
            }
            if (!best) throw std::runtime_error("no granted drag is counted");
            extraMoves.push_back(*best);
            extraSettleMs.push_back(bestOutcome.settleMs);
        }
        std::ostringstream script;
        script << "# " << options.levelType << ":" << options.levelIndex << " with seed "
               << static_cast<long>(options.seed) << ": " << moves.size()
               << (options.beam == 1 ? " drags, each the one that scores most"
                                     : " drags of a beam of " + std::to_string(options.beam))
               << "; final score " << play(options, levels, moves).score
               << ".\n# Written by soliva_drag_recorder --level " << options.levelType << ":" << options.levelIndex
               << " --seed " << static_cast<long>(options.seed)
               << (options.beam == 1 ? std::string() : " --beam " + std::to_string(options.beam))
               << (options.extra == 0 ? std::string() : " --extra " + std::to_string(options.extra))
               << (options.below ? " --below " + std::to_string(static_cast<long>(*options.below)) : std::string())
               << (options.pauseMs == 700 ? std::string()
                                          : " --pause-ms " + std::to_string(static_cast<long>(options.pauseMs)))
               << " --start-ms " << static_cast<long>(options.startMs) << " --grid " << static_cast<long>(options.gridX)
               << "," << static_cast<long>(options.gridY) << "," << static_cast<long>(options.cell)
               << "; rerun it when the board's draws change.\n";
        double at = options.startMs;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            writeDrag(script, options, moves[i], at);
            // The next drag once this one's cascade has settled, on whole frames of game time.
            at += kDragMs + settleMs[i] + options.pauseMs;
            at = std::ceil(at / 50) * 50;
        }
        if (options.extra > 0) {
            script << "# after the offer: " << options.extra << " granted drags; final score "
                   << play(options, levels, extraMoves, moves.size()).score << ".\n";
            at = 0;
            for (std::size_t i = moves.size(); i < extraMoves.size(); ++i) {
                writeDrag(script, options, extraMoves[i], at);
                at += kDragMs + extraSettleMs[i - moves.size()] + options.pauseMs;
                at = std::ceil(at / 50) * 50;
            }
        }
        std::ofstream out(options.out, std::ios::trunc);
        out << script.str();
        if (!out) throw std::runtime_error("cannot write " + options.out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soliva_drag_recorder: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "soliva_drag_recorder: wrote %s in %.1f s\n", options.out.c_str(), seconds);
    return 0;
}

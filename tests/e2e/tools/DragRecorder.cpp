// soliva_drag_recorder: plays a level of the level file on the game's board, headless, with a seed, greedily for
// score (each move the one-cell drag that scores most once its cascade has settled), and writes every drag the
// board counted as touch lines of an --input script for a headless run of soliva.
//
// The board's draws decide the moves: rerun it when they change (the level, the level maker, the refill).
//
//   soliva_drag_recorder --levels assets/config/levels.xml --level Stage:0 --seed 7 --start-ms 11000
//       --grid 39,193,81 --out tests/e2e/scripts/stage0-seed7.txt
//
// --grid is the grid's top-left corner and cell size in screen pixels of the headless 480 x 762 stage;
// --start-ms is when the first drag may begin (the board takes input by then). The script holds only the drags.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "support/EngineWorld.hpp"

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
};

/// What a line of moves leaves on the board.
struct Outcome {
    bool counted = false;  ///< the last move was counted by the board
    std::string score;
    BigInt scoreValue;
    double settleMs = 0;  ///< from the last release until the board was settled
    int movesLeft = 0;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A fresh board of the level played through `moves`.
Outcome play(const Options& options, const std::string& levels, const std::vector<Move>& moves) {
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
    }
    outcome.scoreValue = world.dm->score();
    outcome.score = outcome.scoreValue.toString();
    outcome.movesLeft = world.dm->numMovesLeft();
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
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--levels") {
            options.levelsFile = value;
        } else if (flag == "--level") {
            const auto colon = value.find(':');
            if (colon == std::string::npos) throw std::invalid_argument("--level needs KIND:INDEX");
            options.levelType = value.substr(0, colon);
            options.levelIndex = static_cast<int>(parseNumber(flag, value.substr(colon + 1)));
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
        } else if (flag == "--out") {
            options.out = value;
        } else {
            throw std::invalid_argument("unknown flag " + flag);
        }
    }
    if (options.levelsFile.empty() || options.out.empty() || !haveGrid)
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

/// The time a drag takes from its down to its up, and the pause after the board has settled.
constexpr double kDragMs = 300;
constexpr double kSettledPauseMs = 700;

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
        std::vector<Move> moves;
        std::vector<double> settleMs;
        for (;;) {
            const Outcome now = play(options, levels, moves);
            if (now.movesLeft <= 0) break;
            std::optional<Move> best;
            Outcome bestOutcome;
            for (const Move& candidate : candidates(options, levels, moves)) {
                auto line = moves;
                line.push_back(candidate);
                const Outcome outcome = play(options, levels, line);
                if (!outcome.counted) continue;
                if (!best || BigInt::compare(outcome.scoreValue, bestOutcome.scoreValue) > 0) {
                    best = candidate;
                    bestOutcome = outcome;
                }
            }
            if (!best) throw std::runtime_error("no drag is counted after " + std::to_string(moves.size()) + " moves");
            moves.push_back(*best);
            settleMs.push_back(bestOutcome.settleMs);
            std::fprintf(stderr, "move %zu: (%d,%d) by (%d,%d), score %s\n", moves.size(), best->col, best->row,
                         best->dx, best->dy, bestOutcome.score.c_str());
        }
        std::ostringstream script;
        script << "# " << options.levelType << ":" << options.levelIndex << " with seed "
               << static_cast<long>(options.seed) << ": " << moves.size()
               << " drags, each the one that scores most; final score " << play(options, levels, moves).score
               << ".\n# Written by soliva_drag_recorder --level " << options.levelType << ":" << options.levelIndex
               << " --seed " << static_cast<long>(options.seed) << " --start-ms " << static_cast<long>(options.startMs)
               << " --grid " << static_cast<long>(options.gridX) << "," << static_cast<long>(options.gridY) << ","
               << static_cast<long>(options.cell) << "; rerun it when the board's draws change.\n";
        double at = options.startMs;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            writeDrag(script, options, moves[i], at);
            // The next drag once this one's cascade has settled, on whole frames of game time.
            at += kDragMs + settleMs[i] + kSettledPauseMs;
            at = std::ceil(at / 50) * 50;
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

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
// --below N keeps only lines whose score stays at most N (a first stage played short of its unlock).
// --beam N keeps the N most promising lines after each move instead of the one that scores most: promise is the
// score plus the pairs of like tiles one cell apart, which a later move can merge.
//
// --grid is the grid's top-left corner and cell size in screen pixels of the headless 480 x 762 stage;
// --start-ms is when the first drag may begin (the board takes input by then). The script holds only the drags.
#include <algorithm>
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
    int beam = 1;
    int extra = 0;
    std::optional<double> below;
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
        } else if (flag == "--beam") {
            options.beam = static_cast<int>(parseNumber(flag, value));
            if (options.beam < 1) throw std::invalid_argument("--beam needs 1 or more");
        } else if (flag == "--below") {
            options.below = parseNumber(flag, value);
        } else if (flag == "--extra") {
            options.extra = static_cast<int>(parseNumber(flag, value));
            if (options.extra < 0) throw std::invalid_argument("--extra needs 0 or more");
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
/// What a pair of like tiles one move from merging adds to a line's promise.
constexpr int kPairPromise = 4;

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
               << " --start-ms " << static_cast<long>(options.startMs) << " --grid " << static_cast<long>(options.gridX)
               << "," << static_cast<long>(options.gridY) << "," << static_cast<long>(options.cell)
               << "; rerun it when the board's draws change.\n";
        double at = options.startMs;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            writeDrag(script, options, moves[i], at);
            // The next drag once this one's cascade has settled, on whole frames of game time.
            at += kDragMs + settleMs[i] + kSettledPauseMs;
            at = std::ceil(at / 50) * 50;
        }
        if (options.extra > 0) {
            script << "# after the offer: " << options.extra << " granted drags; final score "
                   << play(options, levels, extraMoves, moves.size()).score << ".\n";
            at = 0;
            for (std::size_t i = moves.size(); i < extraMoves.size(); ++i) {
                writeDrag(script, options, extraMoves[i], at);
                at += kDragMs + extraSettleMs[i - moves.size()] + kSettledPauseMs;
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

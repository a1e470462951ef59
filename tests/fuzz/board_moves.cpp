// libFuzzer target: a byte-driven player on one board. The first bytes make a level (grid, rules, glass and
// specific tiles, some of them outside their ranges so that refusals are met too), the next four seed the draws,
// and every later byte is one operation: a touch down, a finger move, a release, ticks of the clock, the undo, a
// cancelled drag, a touch at a hostile coordinate, or play until the board settles. The board's invariants are
// checked after each operation; a broken one aborts with its name.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/common/util/RandomSeed.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/trace/Trace.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/Board.hpp"

namespace {

using core::common::BigInt;
using puzzle::engine::board::Board;

constexpr double kTick = 0.03;
constexpr std::string_view kCells = "123o,.#da@xXyYzZ=|";
constexpr std::array<std::string_view, 3> kScoreSystems{"add", "average", "subtract"};
constexpr std::array<double, 8> kHostile{std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         1.23e306,
                                         -1.23e306,
                                         std::numeric_limits<double>::max(),
                                         1e7,
                                         -2147483649.0};

/// The input, one byte at a time; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    [[nodiscard]] bool empty() const { return at_ >= size_; }
    int next() { return at_ < size_ ? data_[at_++] : 0; }
    /// A value from 0 to n - 1.
    int below(int n) { return next() % n; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "board invariant broken: %s\n", what);
    std::abort();
}

/// The inner XML of one Level element made from the bytes.
std::string levelBody(Bytes& in, int& cols, int& rows) {
    cols = 1 + in.below(12);
    rows = 1 + in.below(9);
    std::string layout;
    for (int r = 0; r < rows; ++r) {
        if (r > 0) layout += '\n';
        for (int c = 0; c < cols; ++c) layout += kCells[static_cast<std::size_t>(in.below(kCells.size()))];
    }
    std::string body = "<GridLayout>" + layout + "</GridLayout>";
    // Each rule in range most of the time and outside it now and then.
    body += "<MatchSize>" + std::to_string(in.below(8) < 6 ? 2 : in.below(6)) + "</MatchSize>";
    body += "<MaxTileSize>" + std::to_string(in.below(6)) + "</MaxTileSize>";
    body += "<TileColors>" + std::to_string(in.below(5)) + "</TileColors>";
    if (in.below(2) == 0) body += "<TileSpawnColors>" + std::to_string(in.below(4)) + "</TileSpawnColors>";
    body += "<ScoreSystem>" + std::string(kScoreSystems[static_cast<std::size_t>(in.below(3))]) + "</ScoreSystem>";
    if (in.below(2) == 0) body += "<StartingTotalScore>" + std::to_string(in.next() * 97) + "</StartingTotalScore>";
    body += "<PercentTileScoreVarience>" + std::to_string(in.below(6) / 4.0) + "</PercentTileScoreVarience>";
    body += "<TreasureValueBase>" + std::to_string(in.next()) + "</TreasureValueBase>";
    body +=
        "<TreasureBonusValueChainMultiplier>" + std::to_string(in.below(4)) + "</TreasureBonusValueChainMultiplier>";
    if (in.below(2) == 0) body += "<RandomizeColors>true</RandomizeColors>";
    if (in.below(2) == 0) {
        std::string glass;
        for (int r = 0; r < rows; ++r) {
            if (r > 0) glass += '\n';
            for (int c = 0; c < cols; ++c) glass += "s.S."[in.below(4)];
        }
        body += "<_gGlassSpaces>" + glass + "</_gGlassSpaces>";
    }
    const int specific = in.below(4);
    if (specific > 0) {
        body += "<SpecificTiles>";
        for (int i = 0; i < specific; ++i) {
            body += "<Tile col=\"" + std::to_string(in.below(cols + 2) - 1) + "\" row=\"" +
                    std::to_string(in.below(rows + 2) - 1) + "\" color=\"" + std::to_string(in.below(5) - 1) +
                    "\" size=\"" + std::to_string(1 + in.below(5)) + "\" numToxins=\"" + std::to_string(in.below(20)) +
                    "\"";
            if (in.below(2) == 0) body += " isVertical=\"1\"";
            if (in.below(4) == 0) body += " isDivisibleTile=\"1\"";
            if (in.below(4) == 0) body += " isImmovable=\"1\"";
            if (in.below(2) == 0) body += " generation=\"" + std::to_string(in.next() * 13) + "\"";
            body += "/>";
        }
        body += "</SpecificTiles>";
    }
    return body;
}

/// Aborts when the board's cells and tiles disagree, or when a settled board's score is not its tiles' sum.
void checkInvariants(const Board& board, const puzzle::data::DataManager& dm) {
    const auto& grid = board.gridSpaces();
    std::size_t covered = 0;
    BigInt sum;
    for (const auto& tile : board.tiles()) {
        if (tile->size() < 1 || tile->size() > 5) broken("tile size outside 1 to 5");
        if (tile->numToxins() < 0) broken("negative toxins");
        sum = BigInt::plus(sum, tile->generation());
        for (const auto& rel : tile->relativeSpacesOccupied()) {
            const auto* cell = grid.at(tile->col() + rel.col, tile->row() + rel.row);
            if (cell == nullptr) broken("tile off the grid");
            if (!cell->isPlayableSpace()) broken("tile on a hole");
            if (cell->myTile() != tile.get()) broken("cell not pointing at its tile");
            ++covered;
        }
    }
    std::size_t pointing = 0;
    for (const auto& cell : grid.cells()) pointing += cell.myTile() != nullptr ? 1 : 0;
    if (pointing != covered) broken("cells pointing at tiles that do not cover them");
    if (!board.isSettled()) return;
    if (BigInt::compare(sum, dm.score()) != 0) broken("settled score is not the tiles' sum");
    for (const auto& cell : grid.cells()) {
        if (cell.isPlayableSpace() && cell.myTile() == nullptr) broken("a playable cell left empty");
    }
}

/// The clock of one board: ticks run the tween engine, then the board.
class Clock {
public:
    Clock(Board& board, platform::tween::TweenEngine& tweens) : board_(board), tweens_(tweens) {}
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tweens_.advanceTime(kTick);
            now_ += kTick;
            board_.update(now_, kTick);
        }
    }
    void settle() {
        for (int i = 0; i < 2000 && !board_.isSettled(); ++i) ticks(1);
    }

private:
    Board& board_;
    platform::tween::TweenEngine& tweens_;
    double now_ = 0;
};

void play(Bytes& in, Board& board, const puzzle::data::DataManager& dm, Clock& clock) {
    const auto& props = board.gridProperties();
    const double unit = props.unitSize;
    double fingerX = props.gridX;
    double fingerY = props.gridY;
    for (int step = 0; step < 400 && !in.empty(); ++step) {
        switch (in.below(8)) {
            case 0:  // down inside a cell, or just outside the grid
                fingerX = props.gridX + (in.below(props.cols + 2) - 1 + in.below(4) / 4.0) * unit;
                fingerY = props.gridY + (in.below(props.rows + 2) - 1 + in.below(4) / 4.0) * unit;
                board.onInputDown(fingerX, fingerY);
                break;
            case 1:  // the finger travels up to one and a half cells in half-cell steps
                fingerX += (in.below(7) - 3) * unit / 2;
                fingerY += (in.below(7) - 3) * unit / 2;
                board.onInputMove(fingerX, fingerY);
                break;
            case 2:
                board.onInputUp(fingerX, fingerY);
                break;
            case 3:
                clock.ticks(1 + in.below(32));
                break;
            case 4:
                board.undoLastMove();
                break;
            case 5:
                board.cancelDrag();
                break;
            case 6: {
                const double hostile = kHostile[static_cast<std::size_t>(in.below(kHostile.size()))];
                const bool onX = in.below(2) == 0;
                const double x = onX ? hostile : fingerX;
                const double y = onX ? fingerY : hostile;
                switch (in.below(3)) {
                    case 0:
                        board.onInputDown(x, y);
                        break;
                    case 1:
                        board.onInputMove(x, y);
                        break;
                    default:
                        board.onInputUp(x, y);
                        break;
                }
                break;
            }
            default:
                board.onInputUp(fingerX, fingerY);
                clock.settle();
                break;
        }
        checkInvariants(board, dm);
    }
    board.onInputUp(fingerX, fingerY);
    clock.settle();
    checkInvariants(board, dm);
}

struct Setup {
    Setup() {
        platform::trace::Trace::setSink([](std::string_view) {});
        core::common::util::SharedRandomSource::use(&random);
    }
    platform::runtime::SeededRandomSource random{7};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    Bytes in(data, size);
    int cols = 0;
    int rows = 0;
    const std::string text = "<Level>" + levelBody(in, cols, rows) + "</Level>";
    auto document = std::make_shared<pugi::xml_document>();
    if (!document->load_string(text.c_str())) std::abort();  // the generator writes well-formed XML
    std::uint32_t seed = 0;
    for (int i = 0; i < 4; ++i) seed = seed * 256 + static_cast<std::uint32_t>(in.next());

    puzzle::data::DataServices none;
    auto level = std::make_shared<puzzle::data::LevelData>("Stage", 1, document->child("Level"), document, none);
    auto dm = std::make_shared<puzzle::data::DataManager>();
    auto tweens = std::make_shared<platform::tween::TweenEngine>();
    puzzle::engine::board::BoardServices services;
    services.dataManager = dm;
    services.tweens = tweens;
    core::common::util::RandomSeed::seed(seed);
    auto board = std::make_shared<Board>(services);
    Clock clock(*board, *tweens);
    if (board->initialize(level)) {
        // A refused level leaves an empty board that takes no input.
        if (!board->tiles().empty()) broken("a refused level kept tiles");
        board->onStartNewGame(false);
        clock.ticks(100);
        board->onInputDown(board->gridProperties().gridX + 1, board->gridProperties().gridY + 1);
        if (board->tileDragging() != nullptr) broken("a refused level took a drag");
    } else {
        if (board->gridProperties().cols != cols || board->gridProperties().rows != rows) broken("grid size");
        checkInvariants(*board, *dm);
        board->onStartNewGame(false);
        clock.ticks(100);  // the intro, until input is taken
        play(in, *board, *dm, clock);
    }
    board->destroy();
    return 0;
}

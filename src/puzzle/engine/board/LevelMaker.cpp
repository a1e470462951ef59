/*
 * Turns a level description into a filled board through a single-use Builder, which
 * makeLayoutAndTiles creates and runs. Builder::build first asks refusal() for a reason to stop,
 * and from then on runs its passes without a way back. The passes hand data on through the board,
 * its grid properties, the chosen layout_ and the pool of value shares_, so each relies on what
 * earlier ones left. Random draws are spread over the passes, so adding, dropping or moving one
 * changes what the same seed produces from that point on.
 */
#include "puzzle/engine/board/LevelMaker.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelFile.hpp"
#include "puzzle/data/LevelFileDescription.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using core::common::util::RandomSeed;

// refusal() measures layouts against the limits of the board side, so these must equal the limits
// of the level file.
static_assert(LevelMaker::kMaxColumns == data::LevelFile::kMaxColumns &&
              pieces::GridProperties::kMaxRows == data::LevelFile::kMaxRows);

namespace {

// Must list the same letters as wallStrength(). A letter known only here would get strength 0 and
// be laid as an ordinary tile, taking a share that countShareCells() did not count.
bool isWallLetter(char c) {
    return c == 'x' || c == 'X' || c == 'y' || c == 'Y' || c == 'z' || c == 'Z';
}

// Case matters: 'x' gives 1 and 'X' gives 2, up to 'Z' with 6. Zero stands for no wall.
int wallStrength(char c) {
    switch (c) {
        case 'x':
            return 1;
        case 'X':
            return 2;
        case 'y':
            return 3;
        case 'Y':
            return 4;
        case 'z':
            return 5;
        case 'Z':
            return 6;
        default:
            return 0;
    }
}

/// What one layout character makes.
struct Kind {
    int colour = -1;  // -1: none given; the layout pass draws one avoiding neighbours
    // Above 0 the cell becomes a wall, and this is tested before divisible.
    int wall = 0;
    bool movable = true;
    bool divisible = false;
};

// Works on one board for one level and holds references to both, so they must outlive it. The
// layout and the shares live here only as long as the build.
class Builder {
public:
    Builder(Board& board, const data::LevelData& level)
        : board_(board), props_(board.gridProperties()), level_(level), file_(level.description()) {}

    std::optional<std::string> build();

private:
    [[nodiscard]] std::optional<std::string> refusal() const;
    void setRules();
    void begin();
    // The building passes, in their order.
    void chooseLayout();
    void setGeometry();
    void setGoal();
    void makeCells();
    void layGlass();
    int countShareCells();
    void makeShares(int n);
    void placeSpecificTiles();
    void placeLayoutTiles();
    void fill();
    void finish();

    // Gives '\0' outside the layout, also past the end of a line shorter than the first. That
    // character is neither '#' nor a wall letter, so such a cell inside the grid is playable and
    // gets an ordinary tile.
    [[nodiscard]] char charAt(int col, int row) const {
        if (row < 0 || row >= static_cast<int>(layout_.size())) return '\0';
        const auto& line = layout_[static_cast<std::size_t>(row)];
        return col >= 0 && col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : '\0';
    }
    int colourAvoidingNeighbours(int col, int row, int size);
    Kind kindOf(char c, int col, int row, int size);
    std::optional<BigInt> takeShares(int count);

    Board& board_;
    pieces::GridProperties& props_;
    const data::LevelData& level_;
    const data::LevelFileDescription& file_;
    std::vector<std::string> layout_;
    // One entry per counted cell, used up from the back by takeShares().
    std::vector<BigInt> shares_;
};

// Draws a colour id and redraws while one of the four adjacent cells holds a tile of the same size
// and colour. After kMaxColourRedraws redraws the last draw is returned untested, so a clash is
// unlikely but possible. Only the neighbours of the given cell are looked at, not those of the
// second cell of a larger tile.
int Builder::colourAvoidingNeighbours(int col, int row, int size) {
    int id = board_.randomTileColor();
    // Tiles carry mapped colours while the draw is an id, so the neighbour's colour is turned back
    // into an id before comparing. Without this a shuffled colorMap would make the test wrong.
    const auto clashes = [&](int c, int r) {
        return board_.getTileSizeFromGridSpace(c, r) == size &&
               props_.getColorIdFromColor(board_.getTileColorFromGridSpace(c, r)) == id;
    };
    for (int redraws = 0; redraws < LevelMaker::kMaxColourRedraws; ++redraws) {
        if (!clashes(col - 1, row) && !clashes(col, row - 1) && !clashes(col + 1, row) && !clashes(col, row + 1)) {
            break;
        }
        id = board_.randomTileColor();
    }
    return id;
}

// Not a pure lookup: 'a' and '@' draw from the generator, so an additional call shifts the later
// draws.
Kind Builder::kindOf(char c, int col, int row, int size) {
    Kind kind;
    switch (c) {
        case '1':
        case '2':
        case '3':
            kind.colour = c - '0';
            break;
        case 'o':
            // Colour 0 is a given colour, unlike -1, so the layout pass does not draw one for it.
            kind.colour = 0;
            break;
        case 'd':
            kind.divisible = true;
            break;
        // Both 'a' and '@' give a fixed tile with a drawn colour; 'a' ignores the neighbours and
        // '@' avoids them.
        case 'a':
            kind.movable = false;
            kind.colour = board_.randomTileColor();
            break;
        case '@':
            kind.movable = false;
            kind.colour = colourAvoidingNeighbours(col, row, size);
            break;
        // Characters without a case, including '\0', leave the defaults: a movable tile whose
        // colour is still to be drawn.
        default:
            if (isWallLetter(c)) kind.wall = wallStrength(c);
            break;
    }
    return kind;
}

// All or nothing: with one share left and count 2 it returns no value and leaves that share in the
// pool.
std::optional<BigInt> Builder::takeShares(int count) {
    if (shares_.empty() || static_cast<int>(shares_.size()) < count) return std::nullopt;
    BigInt sum;
    for (int i = 0; i < count; ++i) {
        sum = BigInt::plus(sum, shares_.back());
        shares_.pop_back();
    }
    return sum;
}

// The order is binding. Geometry needs the chosen layout, cells need the geometry, and shares must
// exist before tiles take them. Specific tiles go first because the later passes skip occupied
// cells.
std::optional<std::string> Builder::build() {
    // Must stay ahead of setRules(), since a refused level may not change the board.
    if (auto refused = refusal()) return refused;
    setRules();
    begin();
    chooseLayout();                 // 1
    setGeometry();                  // 2
    setGoal();                      // 3
    makeCells();                    // 4
    layGlass();                     // 5
    makeShares(countShareCells());  // 6, 7
    placeSpecificTiles();           // 8
    placeLayoutTiles();             // 9
    fill();                         // 10
    finish();
    return std::nullopt;
}

std::optional<std::string> Builder::refusal() const {
    const auto& f = file_;
    if (f.gridLayouts.empty()) return std::string("no GridLayout");
    // Every number the file gives was checked against its range where it was read.
    if (!f.outOfRange.empty()) return f.outOfRange.front();
    // Every layout is checked, whichever the seed picks.
    for (const auto& lines : f.gridLayouts) {
        // The width is taken from the first line only, just as setGeometry() takes it. An empty
        // layout is caught by the row check.
        const int rows = static_cast<int>(lines.size());
        const int cols = lines.empty() ? 0 : static_cast<int>(lines.front().size());
        if (rows < 1 || rows > pieces::GridProperties::kMaxRows) return "layout of " + std::to_string(rows) + " rows";
        if (cols < 1 || cols > LevelMaker::kMaxColumns) return "layout of " + std::to_string(cols) + " columns";
    }
    return std::nullopt;
}

/// The level's rules into the data manager and the grid properties; the colour shuffle draws here.
void Builder::setRules() {
    board_.dataManager().setFueLevelID(file_.fueLevelID);
    props_.setMatchSize(file_.matchSize);
    props_.maxTileSize = file_.maxTileSize;
    props_.totalTileColors = file_.tileColors;
    props_.totalTileSpawnColors = file_.tileSpawnColors;
    props_.percentTileScoreVariance = file_.percentTileScoreVariance;
    props_.thresholdForHilightingHighestValue = file_.thresholdForHilightingHighestValue;
    props_.thresholdValueForGoals = level_.thresholdValueForGoals();
    // The plain order is restored first, so a shuffle from an earlier level does not survive when
    // randomizeColors is off.
    props_.colorMap = {1, 2, 3};
    props_.randomizeColors = file_.randomizeColors;
    if (props_.randomizeColors) {
        const auto shuffled = utils::GameUtility::shuffleArrayWithSeed(std::vector<int>{1, 2, 3});
        std::copy(shuffled.begin(), shuffled.end(), props_.colorMap.begin());
    }
}

// Opens the building state that finish() closes. Board::TTDS is static, so it holds for every
// board in the meantime. The wall total is zeroed because placeLayoutTiles() only adds to it.
void Builder::begin() {
    Board::TTDS = 0;
    board_.setIsMakingInitialBoardLayout(true);
    board_.dataManager().setNumTotalDestructibleWalls(0);
}

// Spends a draw only when there is a choice. With three layouts a draw of 0.7 gives floor(2.1), so
// index 2; the min keeps the index inside the list even if the product reached its size.
void Builder::chooseLayout() {
    const auto& layouts = file_.gridLayouts;
    const std::size_t pick =
        layouts.size() > 1
            ? std::min(layouts.size() - 1,
                       static_cast<std::size_t>(std::floor(RandomSeed::random() * static_cast<double>(layouts.size()))))
            : 0;
    layout_ = layouts[pick];
}

// Safe to read front() because refusal() has turned away empty layouts. applyGeometry() comes
// after both counts are set.
void Builder::setGeometry() {
    props_.rows = static_cast<int>(layout_.size());
    props_.cols = static_cast<int>(layout_.front().size());
    props_.applyGeometry();
}

void Builder::setGoal() {
    if (const auto& goal = board_.dataManager().goalCriteria()) goal->setCriteria(file_.goal);
}

// The grid is completed locally and then moved into the board. Only '#' makes a hole.
void Builder::makeCells() {
    BoardGrid grid(props_.cols, props_.rows);
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) grid.at(i, j)->setIsPlayableSpace(charAt(i, j) != '#');
    }
    board_.setGridSpaces(std::move(grid));
}

// The glass map may have fewer or shorter lines than the layout; cells it does not reach get no
// glass.
void Builder::layGlass() {
    if (!file_.glassSpaces) return;
    const auto& glass = *file_.glassSpaces;
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows && j < static_cast<int>(glass.size()); ++j) {
            const auto& line = glass[static_cast<std::size_t>(j)];
            if (i >= static_cast<int>(line.size())) continue;
            const char c = line[static_cast<std::size_t>(i)];
            if (c == 's' || c == 'S') board_.addGlassSpace(i, j, c == 's' ? 1 : 2);
        }
    }
}

/// Playable cells that are not walls; reading each kind draws the colours of "a" and "@" as the layout pass does.
int Builder::countShareCells() {
    int n = 0;
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const char c = charAt(i, j);
            // Walls carry no value, so they are left out of the count; a ',' cell is counted
            // because fill() will put a tile there.
            if (c == '#' || isWallLetter(c)) continue;
            (void)kindOf(c, i, j, 1);
            ++n;
        }
    }
    return n;
}

void Builder::makeShares(int n) {
    shares_ = LevelMaker::makeValueShares(level_.startingTotalScore(), n, props_.percentTileScoreVariance);
}

// A col or row of -1 asks for a random place, and then both are drawn, even if one was given. A
// tile that finds no place is logged and skipped, and the rest are still tried.
void Builder::placeSpecificTiles() {
    for (const auto& wanted : file_.specificTiles) {
        int col = wanted.col;
        int row = wanted.row;
        int colour = wanted.color;
        const int size = std::clamp(wanted.size, 1, pieces::GridProperties::kMaxSize);
        bool placed = true;
        if (col == -1 || row == -1) {
            placed = false;
            const bool randomColour = colour == -1;
            for (int tries = 0; tries < LevelMaker::kSpecificTileTries; ++tries) {
                col = board_.randomCol();
                row = board_.randomRow();
                // Redrawn on every try, before the fit is known, because the colour has to suit
                // the neighbours of the cell just drawn.
                if (randomColour) colour = colourAvoidingNeighbours(col, row, size);
                if (board_.fits(col, row, size, wanted.isVertical, true)) {
                    placed = true;
                    break;
                }
            }
        }
        if (!placed || !board_.fits(col, row, size, wanted.isVertical, false)) {
            core::common::Logger::log("LevelMaker: specific tile skipped", level_.name(), col, row, size);
            continue;
        }
        // Reached with -1 only for a tile with a given place; the random search has already set
        // its colour.
        if (colour == -1) colour = colourAvoidingNeighbours(col, row, size);
        if (wanted.isDivisibleTile) {
            board_.addDivisibleTile(col, row, size, wanted.isVertical);
        } else {
            // The value comes from the description, not from the shares. A negative toxin count
            // becomes 0.
            board_.addTile(col, row, colour, size, wanted.isVertical, wanted.generation, !wanted.isImmovable,
                           std::max(0, wanted.numToxins));
        }
    }
}

void Builder::placeLayoutTiles() {
    auto& dm = board_.dataManager();
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const GridSpace* cell = board_.getGridSpaceAt(i, j);
            const char own = charAt(i, j);
            // Occupied cells belong to a specific tile or to a two-cell tile begun at an earlier
            // cell. A ',' is left for fill().
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr || own == ',') continue;
            int size = 1;
            bool vertical = false;
            Kind kind;
            // '=' and '|' mark the first cell of a two-cell tile, and the partner cell says what
            // it is. "=2" makes a horizontal tile of colour 2, and "=x" a wall of strength 1 over
            // two cells.
            if (own == '=' || own == '|') {
                size = 2;
                vertical = own == '|';
                const char partner = vertical ? charAt(i, j + 1) : charAt(i + 1, j);
                kind = kindOf(partner, i, j, 2);
            } else {
                kind = kindOf(own, i, j, 1);
            }
            // Drawn whenever the kind gives no colour, also for walls and divisible tiles, which do not use it.
            if (kind.colour == -1) kind.colour = colourAvoidingNeighbours(i, j, size);
            if (size == 2 && !board_.fits(i, j, size, vertical, false)) {
                // A two-cell tile whose partner is off the grid or a hole stands as one cell.
                core::common::Logger::log("LevelMaker: two-cell tile without its partner cell", level_.name(), i, j);
                // The kind and colour found for size 2 are kept; a tile with a value now takes one
                // share instead of two.
                size = 1;
                vertical = false;
            }
            if (kind.wall > 0) {
                // Counts wall tiles, not their strength: a 'Z' wall adds 1.
                dm.setNumTotalDestructibleWalls(dm.numTotalDestructibleWalls() + 1);
                board_.addDestructibleWallTile(i, j, size, vertical, kind.wall);
            } else if (kind.divisible) {
                board_.addDivisibleTile(i, j, size, vertical);
            } else {
                // takeShares() gives no value once the pool is short, as it is from the start when
                // the starting total is 0.
                board_.addTile(i, j, kind.colour, size, vertical, takeShares(size), kind.movable, 0);
            }
        }
    }
}

// Gives the cells still empty a movable tile of one or two cells.
void Builder::fill() {
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const GridSpace* cell = board_.getGridSpaceAt(i, j);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            int size = 1;
            bool vertical = false;
            for (;;) {
                // Both draws are made in every round, even when size 1 makes the direction
                // pointless. A round that yields size 1 is accepted at once, so a cell without
                // room for two does not hang the loop.
                size = RandomSeed::random() < 0.5 ? 2 : 1;
                vertical = RandomSeed::random() < 0.5;
                if (size == 1 || board_.fits(i, j, size, vertical, true)) break;
            }
            const int colour = colourAvoidingNeighbours(i, j, size);
            board_.addTile(i, j, colour, size, vertical, takeShares(size), true, 0);
        }
    }
}

/// Stats, then the starting matches merged at once; animations and the building flag back to play.
void Builder::finish() {
    board_.generateStats();
    // Runs while TTDS is still 0 and the building flag is still set, so these merges count as part
    // of the building.
    board_.checkForMatches(true);
    Board::TTDS = 1;
    board_.setIsMakingInitialBoardLayout(false);
}

}  // namespace

// The shares add up to the total exactly, because what is left after the loop goes to the first
// one. With total 10, n 2 and variance 0, the first share is (10-2)/2 = 4, the second (6-1)/1 = 5,
// and the remaining 1 makes the first 5.
std::vector<BigInt> LevelMaker::makeValueShares(const BigInt& total, int n, double variance) {
    std::vector<BigInt> shares;
    if (n <= 0 || BigInt::compare(total, 0) <= 0) return shares;
    shares.reserve(static_cast<std::size_t>(n));
    BigInt rest = total;
    for (int k = 0; k < n; ++k) {
        const int left = n - k;
        // left runs from n down to 1, so the divisor is not zero.
        const BigInt base = BigInt::divide(BigInt::minus(rest, left), left).value_or(BigInt());
        // Drawn even when the variance is 0; the draw for the sign is made only when v is
        // positive.
        const double v = RandomSeed::random() * variance;
        BigInt share = base;
        if (v > 0) {
            // A base of 24 with v 0.1 gives d = 2, so the share is 26 or 22. Precision lost in
            // toNumber() shifts a share but not the total, since rest is reduced by the share
            // actually given.
            const BigInt d(std::trunc(base.toNumber() * v));
            share = RandomSeed::random() > 0.5 ? BigInt::plus(base, d) : BigInt::minus(base, d);
        }
        rest = BigInt::minus(rest, share);
        shares.push_back(std::move(share));
    }
    shares.front() = BigInt::plus(shares.front(), rest);
    return shares;
}

// An empty result means the board was built; a string means it was refused.
std::optional<std::string> LevelMaker::makeLayoutAndTiles(Board& board, const data::LevelData& level) {
    Builder builder(board, level);
    return builder.build();
}

}  // namespace puzzle::engine::board

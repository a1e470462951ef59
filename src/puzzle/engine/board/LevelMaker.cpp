#include "puzzle/engine/board/LevelMaker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using core::common::util::RandomSeed;

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> childText(const pugi::xml_node& level, const char* name) {
    const pugi::xml_node node = level.child(name);
    if (!node) return std::nullopt;
    return trimmed(node.text().as_string());
}

std::optional<int> childInt(const pugi::xml_node& level, const char* name) {
    const auto text = childText(level, name);
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    if (end == text->c_str()) return std::nullopt;
    return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

double childReal(const pugi::xml_node& level, const char* name, double fallback) {
    const auto text = childText(level, name);
    if (!text || text->empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    return end == text->c_str() || !std::isfinite(value) ? fallback : value;
}

bool isWallLetter(char c) {
    return c == 'x' || c == 'X' || c == 'y' || c == 'Y' || c == 'z' || c == 'Z';
}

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
    int colour = -1;  // -1: drawn avoiding neighbours later
    int wall = 0;
    bool movable = true;
    bool divisible = false;
};

class Builder {
public:
    Builder(Board& board, const data::LevelData& level)
        : board_(board), props_(board.gridProperties()), level_(level) {}

    std::optional<std::string> build();

private:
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
    std::vector<std::string> layout_;
    std::vector<BigInt> shares_;
};

int Builder::colourAvoidingNeighbours(int col, int row, int size) {
    int id = board_.randomTileColor();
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

Kind Builder::kindOf(char c, int col, int row, int size) {
    Kind kind;
    switch (c) {
        case '1':
        case '2':
        case '3':
            kind.colour = c - '0';
            break;
        case 'o':
            kind.colour = 0;
            break;
        case 'd':
            kind.divisible = true;
            kind.colour = 0;
            break;
        case 'a':
            kind.movable = false;
            kind.colour = board_.randomTileColor();
            break;
        case '@':
            kind.movable = false;
            kind.colour = colourAvoidingNeighbours(col, row, size);
            break;
        default:
            if (isWallLetter(c)) kind.wall = wallStrength(c);
            break;
    }
    return kind;
}

std::optional<BigInt> Builder::takeShares(int count) {
    if (shares_.empty() || static_cast<int>(shares_.size()) < count) return std::nullopt;
    BigInt sum;
    for (int i = 0; i < count; ++i) {
        sum = BigInt::plus(sum, shares_.back());
        shares_.pop_back();
    }
    return sum;
}

std::optional<std::string> Builder::build() {
    const pugi::xml_node& xml = level_.levelXML();
    auto& dm = board_.dataManager();

    // Rules.
    const int matchSize = childInt(xml, "MatchSize").value_or(2);
    const int maxTileSize = childInt(xml, "MaxTileSize").value_or(3);
    const int tileColors = childInt(xml, "TileColors").value_or(3);
    const int spawnColors = childInt(xml, "TileSpawnColors").value_or(tileColors);
    std::vector<pugi::xml_node> layouts;
    for (const auto node : xml.children("GridLayout")) layouts.push_back(node);
    if (layouts.empty()) return std::string("no GridLayout");
    if (matchSize < 2) return "MatchSize " + std::to_string(matchSize) + " is below 2";
    if (maxTileSize < 1 || maxTileSize > 4) return "MaxTileSize " + std::to_string(maxTileSize) + " is not 1 to 4";
    if (tileColors < 0 || tileColors > 3) return "TileColors " + std::to_string(tileColors) + " is not 0 to 3";
    if (spawnColors < 0 || spawnColors > 3) return "TileSpawnColors " + std::to_string(spawnColors) + " is not 0 to 3";
    // Every layout is checked, whichever the seed picks.
    for (const auto& node : layouts) {
        const auto lines = LevelMaker::splitGrid(node.text().as_string());
        const int rows = static_cast<int>(lines.size());
        const int cols = lines.empty() ? 0 : static_cast<int>(lines.front().size());
        if (rows < 1 || rows > pieces::GridProperties::kMaxRows) return "layout of " + std::to_string(rows) + " rows";
        if (cols < 1 || cols > LevelMaker::kMaxColumns) return "layout of " + std::to_string(cols) + " columns";
    }

    dm.setFueLevelID(childInt(xml, "FUELevelID").value_or(-1));
    props_.setMatchSize(matchSize);
    props_.maxTileSize = maxTileSize;
    props_.totalTileColors = tileColors;
    props_.totalTileSpawnColors = spawnColors;
    props_.percentTileScoreVariance = childReal(xml, "PercentTileScoreVarience", 0);
    props_.thresholdForHilightingHighestValue = childReal(xml, "ThresholdForHilightingHighestValue", 0);
    props_.thresholdValueForGoals = level_.thresholdValueForGoals();
    props_.colorMap = {1, 2, 3};
    props_.randomizeColors = false;
    if (const auto text = childText(xml, "RandomizeColors")) props_.randomizeColors = *text == "true";
    if (props_.randomizeColors) {
        const auto shuffled = utils::GameUtility::shuffleArrayWithSeed(std::vector<int>{1, 2, 3});
        std::copy(shuffled.begin(), shuffled.end(), props_.colorMap.begin());
    }

    Board::TTDS = 0;
    board_.setIsMakingInitialBoardLayout(true);
    dm.setNumTotalDestructibleWalls(0);

    // 1. Layout choice.
    const std::size_t pick =
        layouts.size() > 1
            ? std::min(layouts.size() - 1,
                       static_cast<std::size_t>(std::floor(RandomSeed::random() * static_cast<double>(layouts.size()))))
            : 0;
    layout_ = LevelMaker::splitGrid(layouts[pick].text().as_string());
    // 2. Geometry.
    props_.rows = static_cast<int>(layout_.size());
    props_.cols = static_cast<int>(layout_.front().size());
    props_.applyGeometry();
    // 3. Goal.
    if (const auto& goal = dm.goalCriteria()) {
        std::vector<pugi::xml_node> goals;
        for (const auto child : xml.child("GoalCriteria").children()) {
            if (child.type() == pugi::node_element) goals.push_back(child);
        }
        goal->setCriteria(goals);
    }
    // 4. Cells.
    BoardGrid grid(props_.cols, props_.rows);
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) grid.at(i, j)->setIsPlayableSpace(charAt(i, j) != '#');
    }
    board_.setGridSpaces(std::move(grid));
    // 5. Glass.
    if (const pugi::xml_node glassNode = xml.child("_gGlassSpaces")) {
        const auto glass = LevelMaker::splitGrid(glassNode.text().as_string());
        for (int i = 0; i < props_.cols; ++i) {
            for (int j = 0; j < props_.rows && j < static_cast<int>(glass.size()); ++j) {
                const auto& line = glass[static_cast<std::size_t>(j)];
                if (i >= static_cast<int>(line.size())) continue;
                const char c = line[static_cast<std::size_t>(i)];
                if ((c == 's' || c == 'S') && board_.getGridSpaceAt(i, j)->isPlayableSpace()) {
                    board_.addGlassSpace(i, j, c == 's' ? 1 : 2);
                }
            }
        }
    }
    // 6. Share count.
    int shareCells = 0;
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const char c = charAt(i, j);
            if (c == '#' || isWallLetter(c)) continue;
            (void)kindOf(c, i, j, 1);
            ++shareCells;
        }
    }
    // 7. Value shares.
    shares_ = LevelMaker::makeValueShares(level_.startingTotalScore(), shareCells, props_.percentTileScoreVariance);
    // 8. Specific tiles.
    for (const auto tileNode : xml.child("SpecificTiles").children()) {
        if (tileNode.type() != pugi::node_element) continue;
        int col = tileNode.attribute("col").as_int(-1);
        int row = tileNode.attribute("row").as_int(-1);
        int colour = tileNode.attribute("color").as_int(-1);
        const int size = std::clamp(tileNode.attribute("size").as_int(1), 1, pieces::GridProperties::kMaxSize);
        const bool vertical = std::string_view(tileNode.attribute("isVertical").as_string()) == "1";
        const bool divisible = std::string_view(tileNode.attribute("isDivisibleTile").as_string()) == "1";
        const bool immovable = std::string_view(tileNode.attribute("isImmovable").as_string()) == "1";
        std::optional<BigInt> value;
        if (const auto attr = tileNode.attribute("generation")) value = BigInt::fromDecimal(trimmed(attr.as_string()));
        const int toxins = std::max(0, tileNode.attribute("numToxins").as_int(0));
        bool placed = true;
        if (col == -1 || row == -1) {
            placed = false;
            const bool randomColour = colour == -1;
            for (int tries = 0; tries < LevelMaker::kSpecificTileTries; ++tries) {
                col = board_.randomCol();
                row = board_.randomRow();
                if (randomColour) colour = colourAvoidingNeighbours(col, row, size);
                if (board_.fits(col, row, size, vertical, true)) {
                    placed = true;
                    break;
                }
            }
        }
        if (!placed || !board_.fits(col, row, size, vertical, false)) {
            core::common::Logger::log("LevelMaker: specific tile skipped", level_.name(), col, row, size);
            continue;
        }
        if (colour == -1) colour = colourAvoidingNeighbours(col, row, size);
        if (divisible) {
            board_.addDivisibleTile(col, row, size, vertical);
        } else {
            board_.addTile(col, row, colour, size, vertical, std::move(value), !immovable, toxins);
        }
    }
    // 9. Layout tiles.
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const GridSpace* cell = board_.getGridSpaceAt(i, j);
            const char own = charAt(i, j);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr || own == ',') continue;
            int size = 1;
            bool vertical = false;
            Kind kind;
            if (own == '=' || own == '|') {
                size = 2;
                vertical = own == '|';
                const char partner = vertical ? charAt(i, j + 1) : charAt(i + 1, j);
                kind = kindOf(partner, i, j, 2);
            } else {
                kind = kindOf(own, i, j, 1);
            }
            if (kind.colour == -1) kind.colour = colourAvoidingNeighbours(i, j, size);
            if (size == 2 && !board_.fits(i, j, size, vertical, false)) {
                // A two-cell tile whose partner is off the grid or a hole stands as one cell.
                core::common::Logger::log("LevelMaker: two-cell tile without its partner cell", level_.name(), i, j);
                size = 1;
                vertical = false;
            }
            if (kind.wall > 0) {
                dm.setNumTotalDestructibleWalls(dm.numTotalDestructibleWalls() + 1);
                board_.addDestructibleWallTile(i, j, size, vertical, kind.wall);
            } else if (kind.divisible) {
                board_.addDivisibleTile(i, j, size, vertical);
            } else {
                board_.addTile(i, j, kind.colour, size, vertical, takeShares(size), kind.movable, 0);
            }
        }
    }
    // 10. Fill.
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const GridSpace* cell = board_.getGridSpaceAt(i, j);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            int size = 1;
            bool vertical = false;
            for (;;) {
                size = RandomSeed::random() < 0.5 ? 2 : 1;
                vertical = RandomSeed::random() < 0.5;
                if (size == 1 || board_.fits(i, j, size, vertical, true)) break;
            }
            const int colour = colourAvoidingNeighbours(i, j, size);
            board_.addTile(i, j, colour, size, vertical, takeShares(size), true, 0);
        }
    }

    board_.generateStats();
    board_.checkForMatches(true);
    Board::TTDS = 1;
    board_.setIsMakingInitialBoardLayout(false);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> LevelMaker::splitGrid(std::string_view text) {
    std::string cleaned = trimmed(text);
    std::erase_if(cleaned, [](char c) { return c == '\t' || c == '\r'; });
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = cleaned.find('\n', start);
        lines.push_back(cleaned.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines.size() == 1 && lines.front().empty()) lines.clear();
    return lines;
}

std::vector<BigInt> LevelMaker::makeValueShares(const BigInt& total, int n, double variance) {
    std::vector<BigInt> shares;
    if (n <= 0 || BigInt::compare(total, 0) <= 0) return shares;
    shares.reserve(static_cast<std::size_t>(n));
    BigInt rest = total;
    for (int k = 0; k < n; ++k) {
        const int left = n - k;
        const BigInt base = BigInt::divide(BigInt::minus(rest, left), left).value_or(BigInt());
        const double v = RandomSeed::random() * variance;
        BigInt share = base;
        if (v > 0) {
            const BigInt d(std::trunc(base.toNumber() * v));
            share = RandomSeed::random() > 0.5 ? BigInt::plus(base, d) : BigInt::minus(base, d);
        }
        rest = BigInt::minus(rest, share);
        shares.push_back(std::move(share));
    }
    shares.front() = BigInt::plus(shares.front(), rest);
    return shares;
}

std::optional<std::string> LevelMaker::makeLayoutAndTiles(Board& board, const data::LevelData& level) {
    Builder builder(board, level);
    return builder.build();
}

}  // namespace puzzle::engine::board

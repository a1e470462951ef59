/*
 * Tiles sit in one vector, and a grid of indexes into it tells which tile covers a cell, so code
 * that moves or removes tiles must keep the two in step. The constructor fills the board from text
 * rows and settles it. A caller then runs drag(), which shifts tiles but merges nothing, and
 * follows a success with release() to count the move, or with restore() to undo it. During
 * release(), check() queues pairs and clear() swaps them for merged tiles and refills the gaps,
 * over and over until no pair is left. Values meant for cells not yet refilled wait in a per-cell
 * table.
 */
#pragma once
// BoardModel: a small stand-alone model of the puzzle board (layout reading, drag steps with the push rule, pairs,
// merges, giants and refills) that the data tests use to play levels of the level file; it owns its tiles.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gamedata_test {

// Size is an index into the two tables below, so it has to stay between 1 and 5. Col and row name
// the top left cell of the footprint.
struct ModelTile {
    int col = 0;
    int row = 0;
    int color = 0;  // colour id, 0 = colourless
    int size = 1;
    bool vertical = false;
    // Walls and fixed tiles have this false, which makes a push that reaches them fail.
    bool movable = true;
    bool wall = false;
    // Hits left before the wall breaks. A broken wall stays on the board at zero or below until
    // the merge sequence has ended.
    int wallStrength = 0;
    std::int64_t value = 1;
    // Set once the tile belongs to a pair in the current check(), so that it cannot join a second
    // one.
    bool queued = false;
    // Position before the latest step, written for the whole board by step(). check() uses it to
    // find the tile that took the dragged tile's place.
    int colBeforeSwap = 0;
    int rowBeforeSwap = 0;
    [[nodiscard]] int width() const { return vertical ? kHeights[size] : kWidths[size]; }
    [[nodiscard]] int height() const { return vertical ? kWidths[size] : kHeights[size]; }
    [[nodiscard]] int cells() const { return width() * height(); }
    // A step up in size doubles the cells (1, 2, 4, 8, 16), so a merged tile covers exactly the
    // cells of its pair. Sizes 2 and 4 are oblong and swap width and height when vertical: size 2
    // is 2 by 1, or 1 by 2.
    static constexpr int kWidths[6] = {0, 1, 2, 2, 4, 4};
    static constexpr int kHeights[6] = {0, 1, 1, 2, 2, 4};
};

// One pair the board merged: where the new footprint lies and whether it was a giant (mama match).
struct ModelMerge {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool mama = false;
};

struct ModelRules {
    // A pair whose next size would exceed this becomes a giant. The next size is looked up in the
    // footprint tables even then, so 4 is the highest usable value.
    int maxTileSize = 3;
    // With 0 here, drawn tiles are colourless. spawnColors takes its place as the number of
    // colours while the board is being built.
    int tileColors = 3;
    int spawnColors = 3;
    // "subtract" and "average" have their own formula in mergedValue(); other text means adding.
    std::string scoreSystem = "add";
    int fueLevelId = -1;
    // Zero or less leaves the starting values to the tile sizes instead of sharing out a total.
    std::int64_t startingTotal = 0;
    // Largest fraction by which a starting share may leave its base. With 0.5, a base of 10 and a
    // draw of 0.5, the fraction is 0.25 and the share becomes 12 or 8.
    double variance = 0;
    // Value left by the first broken wall; later ones are multiplied once more each time. A base
    // of 10 with multiplier 3 gives 10, 30, 90.
    std::int64_t treasureBase = 0;
    int treasureMultiplier = 0;
};

class BoardModel {
public:
    using Random = std::function<double()>;  // uniform in [0, 1)

    // Rows are the cleaned lines of a grid layout; `random` serves every random choice (may be empty for layouts
    // without random cells).
    BoardModel(const std::vector<std::string>& rows, ModelRules rules, Random random)
        : _rules(std::move(rules)), _random(std::move(random)) {
        _rowsCount = static_cast<int>(rows.size());
        _cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
        _layout = rows;
        // The first row sets the width. Shorter rows are filled up with cells of a drawn colour
        // and longer ones are cut, so charAt() can index every row up to the same column.
        for (auto& line : _layout) line.resize(static_cast<std::size_t>(_cols), '.');
        const auto count = static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rowsCount);
        _cells.assign(count, -1);
        _playable.assign(count, true);
        _preset.assign(count, std::nullopt);
        // Holes must be marked before build(), which skips them when placing tiles.
        for (int c = 0; c < _cols; ++c)
            for (int r = 0; r < _rowsCount; ++r) _playable[index(c, r)] = charAt(c, r) != '#';
        build();
    }

    [[nodiscard]] int cols() const { return _cols; }
    [[nodiscard]] int rows() const { return _rowsCount; }
    [[nodiscard]] int movesMade() const { return _movesMade; }
    [[nodiscard]] int mamaMatches() const { return _mamaMatches; }
    [[nodiscard]] int wallsLeft() const {
        return static_cast<int>(std::count_if(_tiles.begin(), _tiles.end(), [](const auto& t) { return t.wall; }));
    }
    [[nodiscard]] const std::vector<ModelMerge>& lastMerges() const { return _lastMerges; }
    [[nodiscard]] const std::vector<ModelTile>& tiles() const { return _tiles; }

    // The pointer leads into the tile vector, so it must not be kept across a call that changes
    // the board. Null means outside the grid, a hole or an empty cell.
    [[nodiscard]] const ModelTile* tileAt(int c, int r) const {
        if (!inGrid(c, r)) return nullptr;
        const int i = _cells[index(c, r)];
        return i < 0 ? nullptr : &_tiles[static_cast<std::size_t>(i)];
    }

    [[nodiscard]] std::int64_t score() const {
        std::int64_t s = 0;
        for (const auto& t : _tiles) s += t.value;
        return s;
    }

    // A drag: the tile on (col, row) takes one step per direction. Returns the cells jumped by each step, or
    // nothing when a step was refused (the board is then as before the drag).
    [[nodiscard]] std::optional<std::vector<int>> drag(int col, int row, const std::vector<std::pair<int, int>>& dirs) {
        const int picked = tileIndexAt(col, row);
        if (picked < 0 || !_tiles[static_cast<std::size_t>(picked)].movable) return std::nullopt;
        // One snapshot covers the whole drag, so a refusal at a later step also undoes the steps
        // before it. Another successful pick overwrites it.
        _snapshot = _tiles;
        _dragged = picked;
        std::vector<int> jumps;
        for (auto [dx, dy] : dirs) {
            auto& d = _tiles[static_cast<std::size_t>(_dragged)];
            const int before = dx != 0 ? d.col : d.row;
            if (!step(dx, dy)) {
                restore();
                return std::nullopt;
            }
            const auto& moved = _tiles[static_cast<std::size_t>(_dragged)];
            // The distance is that of the dragged tile along the step's axis. It exceeds 1 when
            // the tile jumps over a wider or taller one, such as 2 for passing a tile two cells
            // wide.
            jumps.push_back(std::abs((dx != 0 ? moved.col : moved.row) - before));
        }
        // The dragged index stays set on success, because release() needs it to give the dragged
        // pair priority.
        return jumps;
    }

    // Releases the drag as a counted move and runs the merge sequence to its end.
    void release() {
        // Counted before the merges, since tutorialColor() reads the number during the refills
        // that follow.
        ++_movesMade;
        _lastMerges.clear();
        bool first = true;
        // The first pass alone looks at the dragged pair; later passes are cascades with no
        // preferred tile.
        while (check(first)) {
            first = false;
            clear();
        }
        _dragged = -1;
        // Broken walls go last, so they keep blocking their cells while the cascades run.
        removeDestroyedWalls();
    }

    // Takes back a drag that is not released.
    void restore() {
        _tiles = _snapshot;
        _dragged = -1;
        rebuildCells();
    }

    // The right-spot test of a forced drag without a path: the footprint holds at most two distinct tiles, each the
    // dragged tile or one of its colour, size and orientation.
    [[nodiscard]] bool footprintFits(int draggedCol, int draggedRow, int col, int row, int w, int h) const {
        const ModelTile* d = tileAt(draggedCol, draggedRow);
        if (d == nullptr) return false;
        std::vector<const ModelTile*> seen;
        for (int c = col; c < col + w; ++c)
            for (int r = row; r < row + h; ++r) {
                const ModelTile* t = tileAt(c, r);
                if (t == nullptr) return false;
                // A tile covering several cells is met several times, so addresses are compared to
                // count it once.
                if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
                if (seen.size() == 2) return false;
                if (t != d && (t->color != d->color || t->size != d->size || t->vertical != d->vertical)) return false;
                seen.push_back(t);
            }
        return true;
    }

private:
    // Row by row: with 7 columns, column 2 of row 3 is 3 * 7 + 2 = 23. Callers check the range
    // first.
    [[nodiscard]] std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(_cols) + static_cast<std::size_t>(c);
    }
    [[nodiscard]] bool inGrid(int c, int r) const { return c >= 0 && r >= 0 && c < _cols && r < _rowsCount; }
    [[nodiscard]] char charAt(int c, int r) const {
        return inGrid(c, r) ? _layout[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : '\0';
    }
    [[nodiscard]] int tileIndexAt(int c, int r) const { return inGrid(c, r) ? _cells[index(c, r)] : -1; }
    // Without a random source each draw is 0, which makes randomColor() return 1 when colours are
    // in use.
    [[nodiscard]] double rnd() const { return _random ? _random() : 0.0; }

    [[nodiscard]] int randomColor() const {
        if (_rules.tileColors == 0) return 0;
        const int n = _building ? _rules.spawnColors : _rules.tileColors;
        // A draw below 1 keeps the result between 1 and n: with three colours, 0.99 gives 1 + 2 =
        // 3.
        return 1 + static_cast<int>(rnd() * n);
    }

    // Redraws while a neighbour of the same size and colour touches the tile's first cell, so that
    // fewer pairs exist at the start. This is an attempt and not a guarantee: after 42 redraws the
    // last colour stays, which also ends the loop when there is just one colour.
    [[nodiscard]] int colorAvoidingNeighbours(int c, int r, int size) const {
        int id = randomColor();
        for (int tries = 0; tries < 42; ++tries) {
            bool clash = false;
            for (auto [dc, dr] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 1}}) {
                const ModelTile* t = tileAt(c + dc, r + dr);
                if (t != nullptr && t->size == size && t->color == id) clash = true;
            }
            if (!clash) break;
            id = randomColor();
        }
        return id;
    }

    [[nodiscard]] bool fits(int c, int r, int w, int h) const {
        for (int x = c; x < c + w; ++x)
            for (int y = r; y < r + h; ++y)
                if (!inGrid(x, y) || !_playable[index(x, y)] || _cells[index(x, y)] >= 0) return false;
        return true;
    }

    // Must follow a removal or a replacement of tiles, because both change what the stored indexes
    // mean.
    void rebuildCells() {
        std::fill(_cells.begin(), _cells.end(), -1);
        for (std::size_t i = 0; i < _tiles.size(); ++i) occupy(static_cast<int>(i));
    }

    // Writes the new cells without freeing old ones; a tile that moves has to be taken off its
    // former cells first.
    void occupy(int i) {
        const auto& t = _tiles[static_cast<std::size_t>(i)];
        for (int c = t.col; c < t.col + t.width(); ++c)
            for (int r = t.row; r < t.row + t.height(); ++r) _cells[index(c, r)] = i;
    }

    void addTile(ModelTile t) {
        // A waiting value is used up once a tile covers the cell, so callers read it before adding
        // the tile.
        for (int c = t.col; c < t.col + t.width(); ++c)
            for (int r = t.row; r < t.row + t.height(); ++r) _preset[index(c, r)].reset();
        _tiles.push_back(t);
        occupy(static_cast<int>(_tiles.size()) - 1);
    }

    struct Kind {
        int color = -1;  // -1: draw one
        bool movable = true;
        int wall = 0;
    };

    // Letters from x to Z stand for walls of strength 1 to 6. Characters not listed give a movable
    // tile with a drawn colour, including the '\0' that charAt() returns outside the grid.
    [[nodiscard]] static Kind kindOf(char ch) {
        switch (ch) {
            case '1':
            case '2':
            case '3':
                return {ch - '0', true, 0};
            case 'o':
                return {0, true, 0};
            case 'a':
            case '@':
                return {-1, false, 0};
            case 'x':
                return {0, false, 1};
            case 'X':
                return {0, false, 2};
            case 'y':
                return {0, false, 3};
            case 'Y':
                return {0, false, 4};
            case 'z':
                return {0, false, 5};
            case 'Z':
                return {0, false, 6};
            default:
                return {};
        }
    }

    [[nodiscard]] static bool isWallChar(char ch) { return kindOf(ch).wall > 0; }

    void build() {
        _building = true;
        std::vector<std::int64_t> shares;
        // The total is split over the playable cells that are not walls, in shares that
        // takeShares() later hands out from the back.
        if (_rules.startingTotal > 0) {
            int n = 0;
            for (int c = 0; c < _cols; ++c)
                for (int r = 0; r < _rowsCount; ++r)
                    if (_playable[index(c, r)] && !isWallChar(charAt(c, r))) ++n;
            std::int64_t rest = _rules.startingTotal;
            for (int k = 0; k < n; ++k) {
                const std::int64_t left = n - k;
                // One point is held back for each cell still to serve. A total of 10 over 4 cells
                // without variance gives 1, 2, 2, 4 with 1 left over, which the first share
                // receives, making 2, 2, 2, 4.
                const std::int64_t base = (rest - left) / left;
                const double v = rnd() * _rules.variance;
                std::int64_t share = base;
                if (v > 0) {
                    const auto d = static_cast<std::int64_t>(static_cast<double>(base) * v);
                    share = rnd() > 0.5 ? base + d : base - d;
                }
                shares.push_back(share);
                rest -= share;
            }
            if (!shares.empty()) shares.front() += rest;
        }
        auto takeShares = [&shares](int count, std::int64_t fallback) {
            // With too few shares left nothing is taken and the fallback counts, which is also the
            // path when no total was set.
            if (static_cast<int>(shares.size()) < count) return fallback;
            std::int64_t sum = 0;
            for (int i = 0; i < count; ++i) {
                sum += shares.back();
                shares.pop_back();
            }
            return sum;
        };
        for (int c = 0; c < _cols; ++c)
            for (int r = 0; r < _rowsCount; ++r) {
                const char ch = charAt(c, r);
                // Comma cells wait for the second pass, so that random shapes fill what the fixed
                // tiles leave free.
                if (!_playable[index(c, r)] || _cells[index(c, r)] >= 0 || ch == ',') continue;
                ModelTile t;
                t.col = c;
                t.row = r;
                Kind kind = kindOf(ch);
                if (ch == '=' || ch == '|') {
                    t.size = 2;
                    t.vertical = ch == '|';
                    // The sign gives just the direction; the colour or wall type is read from the
                    // second cell, so "=2" is a horizontal tile of colour 2.
                    kind = kindOf(t.vertical ? charAt(c, r + 1) : charAt(c + 1, r));
                    if (!fits(c, r, t.width(), t.height())) {  // a two-cell tile without room keeps one cell
                        t.size = 1;
                        t.vertical = false;
                    }
                }
                t.color = kind.color >= 0 ? kind.color : colorAvoidingNeighbours(c, r, t.size);
                t.movable = kind.movable;
                if (kind.wall > 0) {
                    t.wall = true;
                    t.wallStrength = kind.wall;
                    t.color = 0;
                    t.value = 0;
                } else {
                    t.value = t.color == 0 ? 0 : takeShares(t.size, t.cells());
                    // A colourless tile is worth 0 but still uses up its shares, which keeps the
                    // later tiles on their own.
                    if (t.color == 0) takeShares(t.size, 0);
                }
                addTile(t);
            }
        for (int c = 0; c < _cols; ++c)
            for (int r = 0; r < _rowsCount; ++r) {
                if (!_playable[index(c, r)] || _cells[index(c, r)] >= 0) continue;
                ModelTile t;
                t.col = c;
                t.row = r;
                // Shapes are drawn until one fits. A single cell fits here, so the loop ends once
                // size 1 comes up, and that takes a random source whose draws vary.
                do {
                    t.size = rnd() < 0.5 ? 2 : 1;
                    t.vertical = rnd() < 0.5;
                } while (!fits(c, r, t.width(), t.height()));
                t.color = colorAvoidingNeighbours(c, r, t.size);
                t.value = t.color == 0 ? 0 : takeShares(t.size, t.cells());
                addTile(t);
            }
        while (check(false)) clear();
        // The flag stays on through the settling merges above. They add values under every score
        // system, leave walls alone, count no giants and refill with the spawn colours.
        _building = false;
        _lastMerges.clear();
    }

    // One step of the dragged tile, with the push rule; false (and nothing changed) when refused.
    bool step(int dx, int dy) {
        for (auto& t : _tiles) {
            t.colBeforeSwap = t.col;
            t.rowBeforeSwap = t.row;
        }
        // Pushes write to the board before it is known whether the whole chain works, so a failed
        // step needs this copy. The drag's snapshot would undo earlier steps as well.
        const auto saved = _tiles;
        _failed = false;
        // The box starts inside out, so the first cell visited sets all four edges.
        _boxL = _cols;
        _boxT = _rowsCount;
        _boxR = -1;
        _boxB = -1;
        _allowed = _tiles[static_cast<std::size_t>(_dragged)].cells();
        push(_dragged, dx, dy);
        if (_failed) {
            _tiles = saved;
            rebuildCells();
            return false;
        }
        return true;
    }

    // Moves a tile past whatever blocks it, then pushes the blockers back by its own size into the
    // space it left. A tile two wide at column 0 going right against a single at column 2 moves to
    // column 1 and sends the single to column 0. Blockers may push others in turn, and one failure
    // ends the chain.
    void push(int i, int mx, int my) {
        if (_failed) return;
        const ModelTile me = _tiles[static_cast<std::size_t>(i)];
        int maxW = 1;
        int maxH = 1;
        std::vector<int> blockers;
        auto test = [&](int c, int r) {
            if (!inGrid(c, r) || !_playable[index(c, r)]) {
                _failed = true;
                return;
            }
            const int o = _cells[index(c, r)];
            if (o < 0 || o == i) return;
            if (!_tiles[static_cast<std::size_t>(o)].movable) {
                _failed = true;
                return;
            }
            if (std::find(blockers.begin(), blockers.end(), o) == blockers.end()) blockers.push_back(o);
        };
        for (int c = me.col; c < me.col + me.width(); ++c)
            for (int r = me.row; r < me.row + me.height(); ++r) {
                test(c + mx, r + my);
                if (_failed) return;
                // Cells off the grid have already failed in test(), so this index is valid.
                const int o = _cells[index(c + mx, r + my)];
                if (o >= 0 && o != i) {
                    // The jump must clear the largest blocker, so its width or height becomes the
                    // distance.
                    maxW = std::max(maxW, _tiles[static_cast<std::size_t>(o)].width());
                    maxH = std::max(maxH, _tiles[static_cast<std::size_t>(o)].height());
                }
            }
        for (int c = me.col; c < me.col + me.width(); ++c)
            for (int r = me.row; r < me.row + me.height(); ++r) {
                _boxL = std::min(_boxL, c);
                _boxT = std::min(_boxT, r);
                _boxR = std::max(_boxR, c);
                _boxB = std::max(_boxB, r);
                // The box around the tiles moved so far, at their old places, may hold twice the
                // dragged tile's cells. A single may cover 2, so trying to pass a tile two wide
                // gives 3 and is refused.
                if ((_boxR - _boxL + 1) * (_boxB - _boxT + 1) > 2 * _allowed) {
                    _failed = true;
                    return;
                }
                if (mx != 0)
                    for (int k = 2; k <= maxW; ++k) test(c + (mx > 0 ? k : -k), r + my);
                else
                    for (int k = 2; k <= maxH; ++k) test(c + mx, r + (my > 0 ? k : -k));
                if (_failed) return;
            }
        for (int c = me.col; c < me.col + me.width(); ++c)
            for (int r = me.row; r < me.row + me.height(); ++r)
                if (_cells[index(c, r)] == i) _cells[index(c, r)] = -1;
        auto& t = _tiles[static_cast<std::size_t>(i)];
        t.col += mx * maxW;
        t.row += my * maxH;
        occupy(i);
        for (int b : blockers) push(b, -mx * me.width(), -my * me.height());
    }

    // For 5 and 3, "subtract" gives 2 and "average" gives 4; equal values under "subtract" give 2
    // instead of 0. The average is cut to a whole number.
    [[nodiscard]] std::int64_t mergedValue(std::int64_t a, std::int64_t b) const {
        if (_building) return a + b;
        if (_rules.scoreSystem == "subtract") return a == b ? 2 : std::max(a, b) - std::min(a, b);
        if (_rules.scoreSystem == "average") return (a + b) / 2;
        return a + b;
    }

    // Records a pair without touching the tile vector, because the queue holds indexes that
    // clear() still needs. The result is a waiting tile, or for a giant just values for the cells
    // it will empty.
    void merge(int a, int b, int col, int row, int newSize, bool vertical) {
        auto& ta = _tiles[static_cast<std::size_t>(a)];
        auto& tb = _tiles[static_cast<std::size_t>(b)];
        ta.queued = tb.queued = true;
        _queue.push_back(a);
        _queue.push_back(b);
        const std::int64_t v = mergedValue(ta.value, tb.value);
        ModelTile n;
        n.col = col;
        n.row = row;
        n.color = ta.color;
        n.size = newSize;
        n.vertical = vertical;
        n.movable = ta.movable && tb.movable;
        n.value = v;
        if (newSize > _rules.maxTileSize) {
            std::int64_t baby = v;
            // The divisor is the number of cells the pair covers: 4 for two tiles of size 2, 8 for
            // two of size 3. A merged value of 20 thus leaves 2 in each of eight cells. The other
            // systems give each cell the full value.
            if (_rules.scoreSystem == "average") baby = v / (_rules.maxTileSize == 2 ? 4 : 8);
            if (!_building) ++_mamaMatches;
            for (int q : _queue) {
                const auto& t = _tiles[static_cast<std::size_t>(q)];
                for (int c = t.col; c < t.col + t.width(); ++c)
                    for (int r = t.row; r < t.row + t.height(); ++r)
                        if (!_preset[index(c, r)]) _preset[index(c, r)] = baby;
            }
            _lastMerges.push_back({col, row, n.width(), n.height(), true});
        } else {
            _toAdd.push_back(n);
            _lastMerges.push_back({col, row, n.width(), n.height(), false});
        }
    }

    [[nodiscard]] bool pairable(const ModelTile& p, const ModelTile& t) const {
        return p.color != 0 && !p.wall && !t.wall && p.color == t.color && p.size == t.size && !p.queued && !t.queued;
    }

    // Queues the pairs of one pass and tells whether there were some. A true result must be
    // followed by clear() before tiles are added or removed.
    bool check(bool withPriority) {
        for (auto& t : _tiles) t.queued = false;
        _queue.clear();
        _toAdd.clear();
        if (withPriority && _dragged >= 0) {
            const auto& d = _tiles[static_cast<std::size_t>(_dragged)];
            // The partner is sought on the spot the dragged tile left in its last step, where a
            // swapped tile now lies.
            const int o = tileIndexAt(d.colBeforeSwap, d.rowBeforeSwap);
            if (d.color != 0 && o >= 0 && o != _dragged && pairable(d, _tiles[static_cast<std::size_t>(o)])) {
                const auto& ot = _tiles[static_cast<std::size_t>(o)];
                const bool tall = d.height() >= d.width();
                const bool wide = d.width() >= d.height();
                const bool square = d.width() == d.height();
                // The two must join along full sides: upright or square tiles pair sideways, flat
                // or square ones pair vertically. The merged tile starts at the left or upper one,
                // and two squares on top of each other give an upright oblong.
                if (d.col < ot.col && tall)
                    merge(_dragged, o, d.col, d.row, d.size + 1, false);
                else if (d.col > ot.col && tall)
                    merge(_dragged, o, ot.col, ot.row, d.size + 1, false);
                else if (d.row < ot.row && wide)
                    merge(_dragged, o, d.col, d.row, d.size + 1, square);
                else if (d.row > ot.row && wide)
                    merge(_dragged, o, ot.col, ot.row, d.size + 1, square);
            }
        }
        // Stacked pairs are queued first, so they win over side by side pairs that share a tile.
        scan(true);
        scan(false);
        return !_queue.empty();
    }

    // Column scan (stacked pairs) or row scan (pairs side by side).
    void scan(bool columns) {
        const int outer = columns ? _cols : _rowsCount;
        const int inner = columns ? _rowsCount : _cols;
        for (int i = 0; i < outer; ++i) {
            int p = -1;
            int count = 1;
            for (int j = 0; j <= inner; ++j) {
                const int c = columns ? i : j;
                const int r = columns ? j : i;
                const int t = j < inner ? tileIndexAt(c, r) : -1;
                bool continues = false;
                if (j < inner && count < 2 && t >= 0 && p >= 0 && t != p) {
                    const auto& pt = _tiles[static_cast<std::size_t>(p)];
                    const auto& tt = _tiles[static_cast<std::size_t>(t)];
                    const bool aligned = columns ? tt.col == pt.col : tt.row == pt.row;
                    // Oblong tiles merge on their long sides only. Singles are exempt because a
                    // random single may carry the vertical flag without any effect on its shape.
                    const bool shape = columns ? (pt.size == 1 || (!pt.vertical && !tt.vertical))
                                               : (pt.width() == pt.height() || (pt.vertical && tt.vertical));
                    continues = aligned && shape && pairable(pt, tt);
                }
                if (continues) {
                    ++count;
                    const auto& pt = _tiles[static_cast<std::size_t>(p)];
                    const int newSize = pt.size + 1;
                    if (columns)
                        merge(p, t, pt.col, pt.row, newSize,
                              ModelTile::kWidths[newSize] != ModelTile::kHeights[newSize]);
                    else
                        merge(p, t, pt.col, pt.row, newSize, false);
                    continue;
                }
                if (j < inner) {
                    p = t;
                    count = 1;
                }
            }
        }
    }

    // Scripted refill colours for two level ids, chosen by giants made, moves made and the
    // (column, row) of the cell. A result of 0 asks for a colourless tile and -1 leaves the colour
    // to chance.
    [[nodiscard]] int tutorialColor(int c, int r) const {
        const int id = _rules.fueLevelId;
        if (id == 2 && (_mamaMatches == 1 || _mamaMatches == 2)) {
            if (_movesMade == 1) return c == 4 && r == 1 ? 1 : (c == 4 && r == 2 ? 2 : 3);
            if (_movesMade == 2) return c == 1 && r == 2 ? 1 : (c == 2 && r == 1 ? 3 : 2);
            return 0;
        }
        if (id == 5 && _mamaMatches <= 3) {
            auto in = [c, r](std::initializer_list<std::pair<int, int>> cells) {
                return std::any_of(cells.begin(), cells.end(),
                                   [c, r](auto p) { return p.first == c && p.second == r; });
            };
            if (_mamaMatches == 1) return in({{3, 3}, {2, 4}, {3, 4}, {3, 6}}) ? 2 : (in({{2, 3}, {2, 5}}) ? 1 : 3);
            if (_mamaMatches == 2) return in({{2, 2}, {2, 3}, {3, 2}, {2, 5}}) ? 3 : (in({{3, 3}, {3, 4}}) ? 1 : 2);
            if (_mamaMatches == 3) return in({{0, 3}, {0, 4}, {1, 3}}) ? 1 : 2;
            return 0;
        }
        return -1;
    }

    // Carries out the queue of the last check(): hits walls, drops the paired tiles, adds the
    // merged ones and refills. Merged tiles come before the refill so that their cells count as
    // taken.
    void clear() {
        std::vector<bool> removed(_tiles.size(), false);
        for (int q : _queue) {
            const ModelTile t = _tiles[static_cast<std::size_t>(q)];
            removed[static_cast<std::size_t>(q)] = true;
            if (_building) continue;
            // Visits the ring around the tile without its corners. Both tiles of a pair do this,
            // so a wall touching both is hit twice.
            for (int dx = -1; dx <= t.width(); ++dx)
                for (int dy = -1; dy <= t.height(); ++dy) {
                    const bool corner = (dx == -1 || dx == t.width()) && (dy == -1 || dy == t.height());
                    const bool inside = dx >= 0 && dy >= 0 && dx < t.width() && dy < t.height();
                    if (corner || inside) continue;
                    const int w = tileIndexAt(t.col + dx, t.row + dy);
                    if (w < 0 || !_tiles[static_cast<std::size_t>(w)].wall) continue;
                    auto& wall = _tiles[static_cast<std::size_t>(w)];
                    // Testing for exactly 0 rewards the break once, though further hits can take
                    // the strength below zero.
                    if (--wall.wallStrength == 0) {
                        const int destroyedBefore = _wallsDestroyed++;
                        double pow = 1;
                        for (int k = 0; k < destroyedBefore; ++k) pow *= _rules.treasureMultiplier;
                        // The reward waits in the cell until the wall is taken away and the refill
                        // reads it.
                        _preset[index(t.col + dx, t.row + dy)] = _rules.treasureBase * static_cast<std::int64_t>(pow);
                    }
                }
        }
        std::vector<ModelTile> kept;
        for (std::size_t i = 0; i < _tiles.size(); ++i)
            if (!removed[i]) kept.push_back(_tiles[i]);
        const bool draggedRemoved = _dragged >= 0 && removed[static_cast<std::size_t>(_dragged)];
        if (_dragged >= 0 && !draggedRemoved) {
            int shift = 0;
            // The dragged tile's index drops by the number of removed tiles before it: with 1 and
            // 3 removed, 5 becomes 3.
            for (int i = 0; i < _dragged; ++i) shift += removed[static_cast<std::size_t>(i)] ? 1 : 0;
            _dragged -= shift;
        } else {
            _dragged = -1;
        }
        _tiles = std::move(kept);
        _queue.clear();
        rebuildCells();
        for (const auto& n : _toAdd) addTile(n);
        _toAdd.clear();
        refill();
    }

    // Fills empty playable cells with singles, column by column from the top. A cell takes its
    // waiting value, or 1 if there is none.
    void refill() {
        int last = -1;
        int repeats = 0;
        for (int c = 0; c < _cols; ++c)
            for (int r = 0; r < _rowsCount; ++r) {
                if (!_playable[index(c, r)] || _cells[index(c, r)] >= 0) continue;
                int id = tutorialColor(c, r);
                if (id < 0) {
                    id = randomColor();
                    if (_rules.maxTileSize <= 2) {
                        if (id == last) {
                            // On boards with small tiles the fourth equal colour in a row is
                            // redrawn, at most 100 times. With a single colour there is nothing
                            // else to draw.
                            if (++repeats >= 3 && _rules.tileColors > 1 && id != 0) {
                                for (int tries = 0; id == last && tries < 100; ++tries) id = randomColor();
                                repeats = 0;
                            }
                        } else {
                            last = id;
                            repeats = 0;
                        }
                    }
                }
                ModelTile t;
                t.col = c;
                t.row = r;
                t.color = id;
                t.value = _preset[index(c, r)].value_or(1);
                if (id == 0) t.value = 0;
                addTile(t);
            }
    }

    void removeDestroyedWalls() {
        bool any = false;
        std::vector<ModelTile> kept;
        for (const auto& t : _tiles) {
            if (t.wall && t.wallStrength <= 0) {
                any = true;
                continue;
            }
            kept.push_back(t);
        }
        if (!any) return;
        _tiles = std::move(kept);
        rebuildCells();
        refill();
        while (check(false)) clear();
        // The cascades after a refill can break more walls, so this repeats until a call finds
        // none; wall strengths do not rise, so it comes to an end.
        removeDestroyedWalls();
    }

    ModelRules _rules;
    Random _random;
    int _cols = 0;
    int _rowsCount = 0;
    std::vector<std::string> _layout;
    std::vector<ModelTile> _tiles;
    std::vector<ModelTile> _snapshot;
    // Index of the tile covering each cell, or -1 for a hole or an empty cell.
    std::vector<int> _cells;
    std::vector<bool> _playable;
    // Values for tiles still to come, left by giants and broken walls. An empty entry is different
    // from a stored 0, since refill() turns it into 1.
    std::vector<std::optional<std::int64_t>> _preset;
    std::vector<int> _queue;
    std::vector<ModelTile> _toAdd;
    std::vector<ModelMerge> _lastMerges;
    bool _building = false;
    bool _failed = false;
    int _dragged = -1;
    int _boxL = 0;
    int _boxT = 0;
    int _boxR = 0;
    int _boxB = 0;
    int _allowed = 0;
    int _movesMade = 0;
    int _mamaMatches = 0;
    int _wallsDestroyed = 0;
};

}  // namespace gamedata_test

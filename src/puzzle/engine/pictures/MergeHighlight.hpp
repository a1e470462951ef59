// The coloured bar over the seam of a pair that would merge if the drag were released now; one per playable cell.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"

namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// What the bar needs of the pair's first tile.
struct MergeBarTile {
    int color = 0;
    int colorIndex = 0;
    int size = 1;
    bool isVertical = false;
    int gridWidth = 1;
    int gridHeight = 1;
    /// The raise of the tile's top face in pixels.
    double depth = 0;
    friend bool operator==(const MergeBarTile&, const MergeBarTile&) = default;
};

/// Sits at its cell in the board's tile layer, above the tiles of its row. Owns its bar.
class MergeHighlight : public platform::display::Sprite {
public:
    /// Draws on `services`, which it shares.
    explicit MergeHighlight(std::shared_ptr<locator::GameServices> services);

    /// Places the highlight at (unit x col + 1, unit x row + 1) and makes the hidden bar.
    void initialize(int col, int row, double unit);
    /// Shows the bar on the seam after the tile: below it for a pair one above the other, right of it otherwise.
    void show(const MergeBarTile& tile, bool isMatchVertical);
    /// Fades the whole highlight out in 0.1 s.
    void hide();
    void destroy();

    [[nodiscard]] const std::shared_ptr<platform::display::Image>& bar() const { return bar_; }
    [[nodiscard]] int col() const { return col_; }
    [[nodiscard]] int row() const { return row_; }

private:
    std::shared_ptr<locator::GameServices> services_;
    int col_ = 0;
    int row_ = 0;
    double unit_ = 0;
    std::shared_ptr<platform::display::Image> bar_;
    MergeBarTile previous_;
    bool hasPrevious_ = false;
    bool isMatchVertical_ = false;
    double barScale_ = 1;
};

}  // namespace puzzle::engine::pictures

// A tile's data and rules on the board: colour, size and footprint, number, movability, toxins and the drag
// bookkeeping; the board owns its tiles and each tile owns its picture and its toxins' pictures.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/BigInt.hpp"
#include "puzzle/engine/pieces/GridObject.hpp"
#include "puzzle/engine/pieces/ITilePicture.hpp"
#include "puzzle/engine/pieces/IToxinPicture.hpp"

namespace puzzle::engine::pieces {
class GridProperties;
}

namespace puzzle::engine::pieces {

enum class TileKind { Regular, Destructible, Divisible };

struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Tile : public GridObject {
public:
    using BigInt = core::common::BigInt;

    static constexpr std::string_view REGULAR = "regular";
    static constexpr std::string_view DESTRUCTIBLE = "destructible";
    static constexpr std::string_view DIVISIBLE = "divisible";

    explicit Tile(TileKind kind = TileKind::Regular) : kind_(kind) {}
    ~Tile() override;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    /// Sets the data and the footprint. A colourless tile holds 0; no number gives the cell count.
    void initialize(const pieces::GridProperties& grid, int col, int row, int myColor, int size, bool isVertical,
                    bool isFromVerticalMerge, std::optional<BigInt> generation, bool isMovable, int numToxins);

    [[nodiscard]] TileKind kind() const { return kind_; }
    [[nodiscard]] std::string_view getType() const;
    [[nodiscard]] int myColor() const { return myColor_; }
    [[nodiscard]] int size() const { return size_; }
    [[nodiscard]] bool isVertical() const { return isVertical_; }
    [[nodiscard]] bool isFromVerticalMerge() const { return isFromVerticalMerge_; }
    [[nodiscard]] const BigInt& generation() const { return generation_; }
    [[nodiscard]] bool isMovable() const { return isMovable_; }
    [[nodiscard]] int numToxins() const { return numToxins_; }
    [[nodiscard]] int gridWidth() const { return gridWidth_; }
    [[nodiscard]] int gridHeight() const { return gridHeight_; }
    [[nodiscard]] int cellCount() const { return gridWidth_ * gridHeight_; }
    /// Footprint relative to (col, row), column by column, top to bottom.
    [[nodiscard]] const std::vector<Cell>& relativeSpacesOccupied() const { return relativeSpaces_; }
    [[nodiscard]] bool isSquare() const { return gridWidth_ == gridHeight_; }

    [[nodiscard]] bool isQueuedToClear() const { return isQueuedToClear_; }
    void setIsQueuedToClear(bool queued) { isQueuedToClear_ = queued; }
    [[nodiscard]] bool isUsedInMerge() const { return isUsedInMerge_; }
    void setIsUsedInMerge(bool used) { isUsedInMerge_ = used; }
    [[nodiscard]] int colBeforeSwap() const { return colBeforeSwap_; }
    [[nodiscard]] int rowBeforeSwap() const { return rowBeforeSwap_; }
    void rememberColAndRowBeforeSwap() {
        colBeforeSwap_ = col_;
        rowBeforeSwap_ = row_;
    }
    [[nodiscard]] int colBeforeMove() const { return colBeforeMove_; }
    [[nodiscard]] int rowBeforeMove() const { return rowBeforeMove_; }
    void rememberColAndRowBeforeMove() {
        colBeforeMove_ = col_;
        rowBeforeMove_ = row_;
    }
    [[nodiscard]] double mergeXPos() const { return mergeXPos_; }
    [[nodiscard]] double mergeYPos() const { return mergeYPos_; }
    void setMergePos(double x, double y) {
        mergeXPos_ = x;
        mergeYPos_ = y;
    }
    [[nodiscard]] bool hasBeenMoved() const { return hasBeenMoved_; }
    /// The tile carries the tutorial's moved marker.
    [[nodiscard]] bool hasBeenMovedIconExists() const { return picture().hasBeenMovedIconExists(); }
    /// Also updates the moved marker.
    void setHasBeenMoved(bool moved);

    /// Back to the before-move cell when away from it; the picture jumps there. True when it moved.
    bool revertToSpaceBeforeMoveBegan();
    /// Back to the before-swap cell; true when it had left it.
    bool revertToSpaceBeforeSwap();

    /// The picture; a null one until `setPicture`.
    [[nodiscard]] ITilePicture& picture() const;
    void setPicture(std::unique_ptr<ITilePicture> picture);
    void addToxinPicture(std::unique_ptr<IToxinPicture> toxin) { toxins_.push_back(std::move(toxin)); }

    /// One board tick: each toxin steps once.
    void update(double elapsedTime);
    /// Frees the picture and the toxins' pictures.
    void destroy();

private:
    TileKind kind_;
    int myColor_ = 0;
    int size_ = 1;
    bool isVertical_ = false;
    bool isFromVerticalMerge_ = false;
    BigInt generation_;
    bool isMovable_ = true;
    int numToxins_ = 0;
    int gridWidth_ = 1;
    int gridHeight_ = 1;
    std::vector<Cell> relativeSpaces_;
    bool isQueuedToClear_ = false;
    bool isUsedInMerge_ = false;
    int colBeforeSwap_ = 0;
    int rowBeforeSwap_ = 0;
    int colBeforeMove_ = 0;
    int rowBeforeMove_ = 0;
    double mergeXPos_ = 0;
    double mergeYPos_ = 0;
    bool hasBeenMoved_ = false;
    std::unique_ptr<ITilePicture> picture_;
    std::vector<std::unique_ptr<IToxinPicture>> toxins_;
};

}  // namespace puzzle::engine::pieces

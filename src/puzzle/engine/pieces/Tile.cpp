/*
 * Keeps the cell, footprint, colour and number of one board tile and passes visual changes on to
 * its picture. initialize() comes first, since it derives the footprint from the grid and sets
 * both remembered cells to the starting one. The revert methods later compare the present cell
 * with a remembered one and report whether the tile moved. Drawing calls go through picture(), so
 * the logic need not test for a missing display.
 */
#include "puzzle/engine/pieces/Tile.hpp"

#include <algorithm>

#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/NullPieceArt.hpp"

namespace puzzle::engine::pieces {

namespace {
// Built on first use and shared by the tiles that have no picture of their own; no tile owns or
// frees it.
NullTilePicture& sharedNullPicture() {
    static NullTilePicture picture;
    return picture;
}
}  // namespace

Tile::~Tile() {
    destroy();
}

void Tile::initialize(const pieces::GridProperties& grid, int col, int row, int myColor, int size, bool isVertical,
                      bool isFromVerticalMerge, std::optional<BigInt> generation, bool isMovable, int numToxins) {
    col_ = col;
    row_ = row;
    myColor_ = myColor;
    size_ = size;
    isVertical_ = isVertical;
    isFromVerticalMerge_ = isFromVerticalMerge;
    isMovable_ = isMovable;
    numToxins_ = std::max(0, numToxins);
    // Both calls copy col_ and row_, so they must follow the assignments above; a revert straight
    // after initialize() then finds nothing to undo.
    rememberColAndRowBeforeMove();
    rememberColAndRowBeforeSwap();
    // The lower bound of 1 keeps the footprint from being empty, so a tile covers at least its own
    // cell.
    gridWidth_ = std::max(1, grid.getTileGridWidthFromSize(size, isVertical));
    gridHeight_ = std::max(1, grid.getTileGridHeightFromSize(size, isVertical));
    relativeSpaces_.clear();
    relativeSpaces_.reserve(static_cast<std::size_t>(gridWidth_ * gridHeight_));
    for (int i = 0; i < gridWidth_; ++i) {
        for (int j = 0; j < gridHeight_; ++j) relativeSpaces_.push_back({i, j});
    }
    // Colour 0 wins even over a number passed in. Otherwise a given number is taken as it is, and
    // without one a 2 by 2 tile starts at 4.
    if (myColor == 0) {
        generation_ = BigInt();
    } else if (generation) {
        generation_ = std::move(*generation);
    } else {
        generation_ = BigInt(gridWidth_ * gridHeight_);
    }
}

std::string_view Tile::getType() const {
    switch (kind_) {
        case TileKind::Destructible:
            return DESTRUCTIBLE;
        case TileKind::Divisible:
            return DIVISIBLE;
        case TileKind::Regular:
            break;
    }
    return REGULAR;
}

void Tile::setHasBeenMoved(bool moved) {
    hasBeenMoved_ = moved;
    picture().updateMovedMarker(moved);
}

bool Tile::revertToSpaceBeforeMoveBegan() {
    if (col_ == colBeforeMove_ && row_ == rowBeforeMove_) return false;
    col_ = colBeforeMove_;
    row_ = rowBeforeMove_;
    picture().placeAtCell();
    return true;
}

// Unlike the before-move revert, this changes only the data; the caller has to tell the picture to
// glide or jump back.
bool Tile::revertToSpaceBeforeSwap() {
    if (col_ == colBeforeSwap_ && row_ == rowBeforeSwap_) return false;
    col_ = colBeforeSwap_;
    row_ = rowBeforeSwap_;
    return true;
}

ITilePicture& Tile::picture() const {
    return picture_ ? *picture_ : sharedNullPicture();
}

void Tile::setPicture(std::unique_ptr<ITilePicture> picture) {
    // The old picture must stop its tweens before it is freed. Passing null puts the tile back on
    // the shared null picture.
    if (picture_) picture_->destroy();
    picture_ = std::move(picture);
}

void Tile::update(double elapsedTime) {
    for (auto& toxin : toxins_) {
        if (toxin) toxin->update();
    }
    picture().update(elapsedTime);
}

// May run more than once, as the destructor calls it again: the first run empties the list and the
// pointer, so a repeat finds nothing to do.
void Tile::destroy() {
    for (auto& toxin : toxins_) {
        if (toxin) toxin->destroy();
    }
    toxins_.clear();
    if (picture_) picture_->destroy();
    picture_.reset();
}

}  // namespace puzzle::engine::pieces

// A glass pane on one cell: it takes hits and goes at 0; owned by the board, it owns its picture.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/GridObject.hpp"
#include "puzzle/engine/pieces/IGlassPicture.hpp"

namespace puzzle::engine::pieces {

class GlassSpace : public GridObject {
public:
    GlassSpace(int col, int row, int numGlassLeft) : numGlassLeft_(numGlassLeft) {
        col_ = col;
        row_ = row;
    }
    ~GlassSpace() override { destroy(); }
    GlassSpace(const GlassSpace&) = delete;
    GlassSpace& operator=(const GlassSpace&) = delete;

    [[nodiscard]] int numGlassLeft() const { return numGlassLeft_; }
    /// Hits left - 1; the picture redraws. Returns the new count.
    int takeOneDamage() {
        --numGlassLeft_;
        if (picture_) picture_->onTakeDamage(numGlassLeft_);
        return numGlassLeft_;
    }
    void setPicture(std::unique_ptr<IGlassPicture> picture) { picture_ = std::move(picture); }
    void destroy() {
        if (picture_) picture_->destroy();
        picture_.reset();
    }

private:
    int numGlassLeft_;
    std::unique_ptr<IGlassPicture> picture_;
};

}  // namespace puzzle::engine::pieces

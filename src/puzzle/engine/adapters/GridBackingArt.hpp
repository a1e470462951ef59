// The backing plate of the board's cells as the board drives it, over the scenery's grid backs.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IGridBacking.hpp"
#include "puzzle/engine/scenery/GridSpaceBacks.hpp"

namespace puzzle::engine::adapters {

/// Owns the backs sprite, the board's first child; destroy() or its own end cancels its pending fades.
class GridBackingArt final : public pieces::IGridBacking {
public:
    /// The backs draw on `services`.
    GridBackingArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services);
    ~GridBackingArt() override;
    GridBackingArt(const GridBackingArt&) = delete;
    GridBackingArt& operator=(const GridBackingArt&) = delete;

    void redraw(const board::BoardGrid& grid) override;
    void intro(double delay) override;
    void disappear(double delay) override;
    void tweenToY(double y, double duration, double delay) override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<scenery::GridSpaceBacks>& backs() const { return backs_; }

private:
    const pieces::BoardLayers& layers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<scenery::GridSpaceBacks> backs_;
};

}  // namespace puzzle::engine::adapters

// The picture of one toxin a tile carries: a ToxinView drifting over the tile's picture.
#pragma once

#include <memory>

#include "puzzle/engine/pictures/ToxinView.hpp"
#include "puzzle/engine/pieces/IToxinPicture.hpp"

namespace puzzle::engine::pictures {

class TileView;

/// Owns its view; the view sits on the tile's picture above its body and below its tutorial border.
class ToxinPicture final : public pieces::IToxinPicture {
public:
    /// Measures the drift over the tile's footprint; without a tile view the toxin is made but shown nowhere.
    ToxinPicture(TileView* tileView, int gridWidth, int gridHeight, double unit,
                 std::shared_ptr<locator::GameServices> services);
    ~ToxinPicture() override;
    ToxinPicture(const ToxinPicture&) = delete;
    ToxinPicture& operator=(const ToxinPicture&) = delete;

    [[nodiscard]] const std::shared_ptr<ToxinView>& view() const { return view_; }

    void update() override;
    void destroy() override;

private:
    std::shared_ptr<ToxinView> view_;
};

}  // namespace puzzle::engine::pictures

// The picture of a glass pane: a GlassView in the board's glass layer.
#pragma once

#include <memory>

#include "puzzle/engine/pictures/GlassView.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IGlassPicture.hpp"

namespace puzzle::engine::pieces {
class GlassSpace;
}

namespace puzzle::engine::pictures {

/// Owns its view and takes it off the glass layer in `destroy` (also on destruction).
class GlassPicture final : public pieces::IGlassPicture {
public:
    GlassPicture(const pieces::GlassSpace& glass, const pieces::BoardLayers& layers,
                 std::shared_ptr<locator::GameServices> services);
    ~GlassPicture() override;
    GlassPicture(const GlassPicture&) = delete;
    GlassPicture& operator=(const GlassPicture&) = delete;

    [[nodiscard]] const std::shared_ptr<GlassView>& view() const { return view_; }

    void onTakeDamage(int numGlassLeft) override;
    void destroy() override;

private:
    std::shared_ptr<GlassView> view_;
};

}  // namespace puzzle::engine::pictures

/*
 * Puts the view of one glass pane on the board's glass layer, if there is one, and passes each new
 * hit count on to it until `destroy` empties the pointer, after which further hits and destroys do
 * nothing.
 */
#include "puzzle/engine/pictures/GlassPicture.hpp"

#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"

namespace puzzle::engine::pictures {

GlassPicture::GlassPicture(const pieces::GlassSpace& glass, const pieces::BoardLayers& layers,
                           std::shared_ptr<locator::GameServices> services)
    : view_(std::make_shared<GlassView>(std::move(services))) {
    view_->initialize(glass.col(), glass.row(), glass.numGlassLeft(), TilePicture::measuresOf(layers).unit);
    if (layers.glassLayer) layers.glassLayer->addChild(view_);
}

GlassPicture::~GlassPicture() {
    destroy();
}

void GlassPicture::onTakeDamage(int numGlassLeft) {
    if (view_) view_->redraw(numGlassLeft);
}

void GlassPicture::destroy() {
    if (!view_) return;
    // Emptied before the view is torn down, so a nested call finds nothing to do.
    const auto view = std::move(view_);
    view_.reset();
    view->destroy();
}

}  // namespace puzzle::engine::pictures

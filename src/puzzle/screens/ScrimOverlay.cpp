/*
 * Puts a tinted square over a layer and later sizes, fades and removes it. build() comes first,
 * since the other calls return early while there is no image. The engine is passed in on each call
 * and not stored, so the call that ends a fade needs the same engine that fadeOut() was given.
 */
#include "puzzle/screens/ScrimOverlay.hpp"

#include "core/panels/PanelGeometry.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens {

void ScrimOverlay::build(locator::GameServices* services, platform::display::DisplayObjectContainer& layer,
                         double alpha, bool touchable) {
    image_ = services ? services->image("whiteSquare32", locator::GameServices::MissLine::Scenery) : nullptr;
    if (!image_) return;
    image_->setTint(COLOR);
    image_->alpha = alpha;
    image_->blendMode = platform::display::BlendMode::Multiply;
    image_->smoothing = platform::display::TextureSmoothing::None;
    image_->touchable = touchable;
    layer.addChild(image_);
}

void ScrimOverlay::fit(const platform::display::DisplayObject* scrim) {
    if (!image_) return;
    const auto& scrimSize = core::panels::PanelGeometry::current().scrimDimensions;
    // The size is copied once and not followed afterwards, so fit() has to be called again when
    // the scrim changes size.
    image_->setWidth(scrim != nullptr ? scrim->width() : scrimSize.x);
    image_->setHeight(scrim != nullptr ? scrim->height() : scrimSize.y);
}

void ScrimOverlay::fadeOut(platform::tween::TweenEngine* engine, double delay, double seconds) {
    if (!image_) return;
    if (engine == nullptr) {
        image_->alpha = 0;
        return;
    }
    engine->killTweensOf(image_.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    std::shared_ptr<platform::display::DisplayObject> overlay = image_;
    engine->to(overlay, seconds, {platform::tween::prop<&platform::display::DisplayObject::alpha>(0)}, std::move(vars));
}

void ScrimOverlay::remove(platform::tween::TweenEngine* engine) {
    if (!image_) return;
    // Fades are killed before the image leaves its layer, so no tween goes on changing an image
    // that this object has let go.
    if (engine != nullptr) engine->killTweensOf(image_.get());
    image_->removeFromParent(true);
    image_.reset();
}

void ScrimOverlay::stopFades(platform::tween::TweenEngine* engine) {
    if (image_ && engine != nullptr) engine->killTweensOf(image_.get());
}

}  // namespace puzzle::screens

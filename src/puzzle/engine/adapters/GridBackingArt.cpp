/*
 * Keeps the plate behind the board's cells in step with the board. The constructor puts the sprite
 * at the bottom, redraw() gives it a layout made from the grid's geometry and contents, and the
 * remaining calls animate it until destroy() empties the pointer they test.
 */
#include "puzzle/engine/adapters/GridBackingArt.hpp"

#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/adapters/SceneryGeometry.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::adapters {

GridBackingArt::GridBackingArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services)
    : layers_(layers), services_(std::move(services)) {
    backs_ = std::make_shared<scenery::GridSpaceBacks>(services_);
    // Inserting at 0 pushes existing children up, so the plate lies beneath them whatever was
    // added before.
    if (layers_.board != nullptr) layers_.board->addChildAt(backs_, 0);
}

GridBackingArt::~GridBackingArt() {
    destroy();
}

void GridBackingArt::redraw(const board::BoardGrid& grid) {
    if (backs_ && layers_.grid != nullptr) backs_->redraw(SceneryGeometry::layout(*layers_.grid, grid));
}

void GridBackingArt::intro(double delay) {
    if (backs_) backs_->onStartNewGame(delay);
}

void GridBackingArt::disappear(double delay) {
    if (backs_) backs_->disappear(delay);
}

void GridBackingArt::tweenToY(double y, double duration, double delay) {
    if (!backs_) return;
    const auto& tweens = services_->tweens();
    // With no tween engine the final position is set directly, without delay.
    if (!tweens) {
        backs_->y = y;
        return;
    }
    using platform::display::DisplayObject;
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.ease = platform::tween::Ease::QuartInOut;
    tweens->to(backs_, duration, {platform::tween::prop<&DisplayObject::y>(y)}, vars);
}

void GridBackingArt::destroy() {
    if (!backs_) return;
    // Pending tweens target this sprite, so they are cancelled before it is torn down.
    if (const auto& tweens = services_->tweens()) tweens->killTweensOf(backs_);
    // Emptying the member first makes a repeated destroy() return early.
    auto backs = std::move(backs_);
    backs->destroy();
}

}  // namespace puzzle::engine::adapters

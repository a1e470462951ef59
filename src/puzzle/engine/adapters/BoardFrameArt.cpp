/*
 * Puts the scenery's line frame on the board and passes the board's calls on to it. The
 * constructor creates and places the sprite, intro() draws it from the grid's current geometry,
 * and destroy() empties the pointer that the other methods test, so late calls do nothing.
 */
#include "puzzle/engine/adapters/BoardFrameArt.hpp"

#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/adapters/SceneryGeometry.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::adapters {

BoardFrameArt::BoardFrameArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services,
                             std::shared_ptr<data::DataManager> data)
    : layers_(layers), services_(std::move(services)), data_(std::move(data)) {
    frame_ = std::make_shared<scenery::BoardFrame>(services_);
    frame_->initialize();
    // Index 1 leaves the bottom child below the frame; an empty board accepts only index 0.
    if (layers_.board != nullptr) layers_.board->addChildAt(frame_, layers_.board->numChildren() > 0 ? 1 : 0);
}

BoardFrameArt::~BoardFrameArt() {
    destroy();
}

void BoardFrameArt::intro(double delay) {
    if (!frame_ || layers_.grid == nullptr) return;
    frame_->onStartNewGame(delay, SceneryGeometry::geometry(*layers_.grid),
                           SceneryGeometry::currentColorIndex(data_.get()));
}

void BoardFrameArt::disappear(double delay) {
    if (frame_) frame_->disappear(delay);
}

void BoardFrameArt::tweenToY(double y, double duration, double delay) {
    if (!frame_) return;
    // Without a tween engine the frame jumps to y at once, ignoring duration and delay.
    const auto& tweens = services_->tweens();
    if (!tweens) {
        frame_->y = y;
        return;
    }
    using platform::display::DisplayObject;
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.ease = platform::tween::Ease::QuartInOut;
    tweens->to(frame_, duration, {platform::tween::prop<&DisplayObject::y>(y)}, vars);
}

void BoardFrameArt::destroy() {
    if (!frame_) return;
    // Tweens go first, so none keeps moving a disposed frame.
    if (const auto& tweens = services_->tweens()) tweens->killTweensOf(frame_);
    // The move empties the member before teardown, while the local keeps the sprite alive until
    // dispose() has run.
    auto frame = std::move(frame_);
    frame->removeFromParent(false);
    frame->dispose();
}

}  // namespace puzzle::engine::adapters

/*
 * Fades one element's alpha, replacing its earlier tweens, and calls an optional completion. With
 * no element or no engine the completion runs before run() returns and the delay is ignored, so
 * callers must be ready for it immediately.
 */
#include "puzzle/screens/messages/PopupFade.hpp"

namespace puzzle::screens::messages {

void PopupFade::run(const std::shared_ptr<platform::tween::TweenEngine>& engine,
                    const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
                    double delay, std::function<void()> done) {
    if (!element) {
        if (done) done();
        return;
    }
    if (!engine) {
        element->alpha = to;
        if (done) done();
        return;
    }
    // A new fade takes over from the element's earlier one.
    engine->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    // Nothing is left to overwrite, as killTweensOf() has just cleared the element.
    vars.overwrite = platform::tween::Overwrite::None;
    vars.onComplete = std::move(done);
    engine->to(element, duration, {platform::tween::prop<&platform::display::DisplayObject::alpha>(to)},
               std::move(vars));
}

}  // namespace puzzle::screens::messages

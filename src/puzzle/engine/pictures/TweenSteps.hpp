// Tweens that finish at once when their time is 0: the board's animation-time factor of 0 must leave every
// picture in its end state without waiting for a frame.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/TweenEngine.hpp"

namespace puzzle::engine::pictures {

/// Tweens `target` on `engine`; with no delay and no duration (or no engine) the end values are set now and
/// `onComplete` runs now. Returns the tween's handle, or an empty one when it finished at once.
template <class T>
platform::tween::TweenHandle tweenTo(platform::tween::TweenEngine* engine, const std::shared_ptr<T>& target,
                                     double duration, std::vector<platform::tween::To<T>> properties,
                                     platform::tween::TweenVars vars = {}) {
    if (!target) return {};
    if (engine == nullptr || (duration <= 0 && vars.delay <= 0)) {
        for (const auto& property : properties) {
            if (property.set) property.set(*target, property.value);
        }
        if (vars.onComplete) vars.onComplete();
        return {};
    }
    return engine->to(target, duration, std::move(properties), std::move(vars));
}

/// As tweenTo, but begins when `previous` completes, at the exact time it ended; at once when `previous` is empty
/// (it finished at once).
template <class T>
platform::tween::TweenHandle tweenAfter(platform::tween::TweenEngine* engine, platform::tween::TweenHandle previous,
                                        const std::shared_ptr<T>& target, double duration,
                                        std::vector<platform::tween::To<T>> properties,
                                        platform::tween::TweenVars vars = {}) {
    if (!target) return {};
    if (engine == nullptr || !previous || !engine->isActive(previous)) {
        return tweenTo(engine, target, duration, std::move(properties), std::move(vars));
    }
    return engine->chain(previous, target, duration, std::move(properties), std::move(vars));
}

}  // namespace puzzle::engine::pictures

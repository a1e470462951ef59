// The base of the screens' animated parts (the HUD's and the tutorial's widgets): the services they draw on, their
// tweens and delayed calls on the screens' engine (each holding the part weakly), and the release of both.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::widgets {

/// Shares the services it takes from the locator at construction, so the locator need not outlive it. After
/// dispose() none of its tweens, delayed calls or completions runs.
class AnimatedPart : public platform::display::Sprite {
public:
    using Ease = platform::tween::Ease;

    explicit AnimatedPart(const locator::CommonManagers& managers);
    ~AnimatedPart() override;
    AnimatedPart(const AnimatedPart&) = delete;
    AnimatedPart& operator=(const AnimatedPart&) = delete;

    /// Stops every animation of the part, then releases it.
    void dispose() override;

protected:
    /// Runs `step` after `seconds` while the part lives (at once without an engine); the handle names it.
    platform::tween::TweenHandle later(double seconds, std::function<void()> step);
    /// Tweens `target` (at once without an engine); `vars.onComplete` runs only while the part lives. Tweens that
    /// name no overwrite take over only the properties they animate. The target joins those stopAnimations() stops.
    template <class T>
    platform::tween::TweenHandle tween(const std::shared_ptr<T>& target, double duration,
                                       std::type_identity_t<std::vector<platform::tween::To<T>>> properties,
                                       platform::tween::TweenVars vars = {}) {
        if (!target || stopped_) return {};
        guard(vars);
        remember(target);
        if (!tweens_) {
            for (const auto& property : properties) property.set(*target, property.value);
            if (vars.onComplete) vars.onComplete();
            return {};
        }
        return tweens_->to(target, duration, std::move(properties), std::move(vars));
    }
    /// As tween(), beginning when `previous` completes (at once when it is not running).
    template <class T>
    platform::tween::TweenHandle chain(platform::tween::TweenHandle previous, const std::shared_ptr<T>& target,
                                       double duration,
                                       std::type_identity_t<std::vector<platform::tween::To<T>>> properties,
                                       platform::tween::TweenVars vars = {}) {
        if (!tweens_ || !previous) return tween(target, duration, std::move(properties), std::move(vars));
        if (!target || stopped_) return {};
        guard(vars);
        remember(target);
        return tweens_->chain(previous, target, duration, std::move(properties), std::move(vars));
    }
    /// Stops the named properties (all without names) of the target's tweens, completing none.
    void stopTweensOf(const std::shared_ptr<platform::display::DisplayObject>& target,
                      std::initializer_list<std::string_view> properties = {});
    /// Stops every tween this part started and its delayed calls, completing none.
    void stopAnimations();
    [[nodiscard]] bool isActive(platform::tween::TweenHandle handle) const;
    /// True once disposed.
    [[nodiscard]] bool isStopped() const { return stopped_; }

    /// The localized text, or empty.
    [[nodiscard]] std::string text(std::string_view key) const;
    /// A text field that takes no touches, centred in its box with its pivot at the box's centre.
    [[nodiscard]] static std::shared_ptr<core::ui::text::VelTextField> makeField(double width, double height,
                                                                                 std::string_view fontName,
                                                                                 double fontSize, std::uint32_t color);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;

private:
    void guard(platform::tween::TweenVars& vars);
    void remember(const std::shared_ptr<platform::display::DisplayObject>& target);

    std::vector<std::weak_ptr<platform::display::DisplayObject>> animated_;
    bool stopped_ = false;
};

}  // namespace puzzle::widgets

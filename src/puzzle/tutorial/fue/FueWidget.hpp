// The base of the tutorial script's two widgets: the services they draw on and their tweens on the screens'
// engine, each holding the widget weakly, with the release of both.
#pragma once

#include <cstdint>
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

namespace puzzle::tutorial::fue {

/// Shares the services it takes from the locator at construction. After dispose() none of its tweens or their
/// completions runs.
class FueWidget : public platform::display::Sprite {
public:
    using Ease = platform::tween::Ease;

    explicit FueWidget(const locator::CommonManagers& managers);
    ~FueWidget() override;
    FueWidget(const FueWidget&) = delete;
    FueWidget& operator=(const FueWidget&) = delete;

    /// Leaves its parent and is disposed.
    virtual void destroy();
    /// Stops every animation the widget started and every tween of the widget itself, then releases it.
    void dispose() override;

protected:
    /// Tweens `target` (at once without an engine); `vars.onComplete` runs only while the widget lives. The
    /// target joins those stopAnimations() stops.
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
    /// Stops every tween of the target, completing none.
    void stopTweensOf(const std::shared_ptr<platform::display::DisplayObject>& target);
    /// Stops every tween this widget started, completing none.
    void stopAnimations();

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

}  // namespace puzzle::tutorial::fue

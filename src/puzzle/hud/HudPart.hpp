// The base of the HUD's parts: the services they draw on, their tweens and delayed calls on the screens' engine
// (each holding the part weakly), and the release of both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
class MirroredDragonBones;
}

namespace puzzle::hud {

/// Shares the services it takes from the locator at construction, so the locator need not outlive it. After
/// dispose() none of its tweens, delayed calls or completions runs.
class HudPart : public platform::display::Sprite {
public:
    using Ease = platform::tween::Ease;

    explicit HudPart(const locator::CommonManagers& managers);
    ~HudPart() override;
    HudPart(const HudPart&) = delete;
    HudPart& operator=(const HudPart&) = delete;

    /// Stops every animation of the part, releases its frame halves, then the part.
    void dispose() override;

    /// The layer under the part's texts that holds its frame halves (null before they are built).
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& frameLayer() const { return frameLayer_; }
    /// The two mirrored frame halves, null when "dbFrames" lacks the movie.
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& frames() const { return frames_; }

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
    /// As tween(), beginning when `previous` completes.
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
    /// Stops the named properties (all without names) of the target's tweens.
    void stopTweensOf(const std::shared_ptr<platform::display::DisplayObject>& target,
                      std::initializer_list<std::string_view> properties = {});
    /// Stops every tween this part started and its delayed calls, completing none.
    void stopAnimations();
    [[nodiscard]] bool isActive(platform::tween::TweenHandle handle) const;

    /// Adds the frame layer as the part's first child, with the halves of the movie "<colorIndex + 1><suffix>"
    /// of "dbFrames" on it; a missing movie leaves the layer empty.
    void buildFrames(std::int32_t colorIndex, std::string_view suffix);
    /// Plays the animation on both halves, if there are any.
    void playFrames(std::string_view animation);
    /// Fades both halves to `value` over `seconds`, replacing their earlier fades.
    void fadeFrames(double value, double seconds);

    /// The localized text, or empty.
    [[nodiscard]] std::string text(std::string_view key) const;
    /// A text field that takes no touches, centred in its box with its pivot at the box's centre.
    [[nodiscard]] static std::shared_ptr<core::ui::text::VelTextField> makeField(double width, double height,
                                                                                 std::string_view fontName,
                                                                                 double fontSize, std::uint32_t color);
    /// The text in capitals, as every label of the game shows it (StringUtility::upperCase).
    [[nodiscard]] static std::string upperCase(std::string_view text);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    /// The locator the part was made with: read only while the part builds itself (its initialize).
    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::display::Sprite> frameLayer_;
    std::shared_ptr<widgets::MirroredDragonBones> frames_;

private:
    void guard(platform::tween::TweenVars& vars);
    void remember(const std::shared_ptr<platform::display::DisplayObject>& target);

    std::vector<std::weak_ptr<platform::display::DisplayObject>> animated_;
    bool stopped_ = false;
};

}  // namespace puzzle::hud

// What the popup pages share: their texts and buttons built against the frame, the element-by-element fades in
// and out with the moment the page takes touches and the moment it reports its end, the click, the sound switch
// and the sends on the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/options/IOptionsPopupContent.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class ButtonWithIconAndText;
}

namespace puzzle::screens::options {

/// Owns the elements it makes (its children) until destroy(); shares the services of the locator, which must
/// outlive it. Its fades and timed steps hold it weakly and end with destroy().
class FadingContent : public IOptionsPopupContent {
public:
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr std::uint32_t TITLE_COLOR = 0xFFFB8B;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr double TITLE_HEIGHT = 100;
    static constexpr double TITLE_FONT_SIZE = 20;
    /// The sound type of every shipped sound, the music included.
    static constexpr std::int32_t SOUND_TYPE = 0;

    explicit FadingContent(const locator::CommonManagers& managers);
    ~FadingContent() override;

    void destroy() override;
    [[nodiscard]] bool takesTouches() const override { return takesTouches_; }

protected:
    /// One element's fade: the element and its start delay, counted from the call.
    struct Step {
        std::shared_ptr<platform::display::DisplayObject> element;
        double delay = 0;
    };

    /// Each step faded to 1 over `duration` after its delay (replacing the element's earlier fades); touches
    /// taken `touchesAt` seconds after the call, then `onShown`.
    void fadeIn(double duration, const std::vector<Step>& steps, double touchesAt, std::function<void()> onShown);
    /// No touches from now; each step faded to 0 over `duration` after its delay; `onComplete` when the fade of
    /// `endsWith` ends (at once when that element has no step).
    void fadeOut(double duration, const std::vector<Step>& steps,
                 const std::shared_ptr<platform::display::DisplayObject>& endsWith, std::function<void()> onComplete);
    /// Takes no touches from now on, and drops the pending moment of taking them.
    void stopTakingTouches();

    /// The text of the key (with the substitution tags replaced when asked); empty when there is none.
    [[nodiscard]] std::string text(std::string_view key, bool substitutions) const;
    /// A text box on the page, untouchable, transparent, centred on (x, y).
    std::shared_ptr<core::ui::text::VelTextField> addText(double width, double height, std::string value,
                                                          const std::string& font, double fontSize, std::uint32_t color,
                                                          double x, double y);
    /// A button on the page at (x, y), transparent; `onTriggered` runs on its presses while the page takes
    /// touches.
    std::shared_ptr<widgets::ButtonWithIconAndText> addButton(std::string_view backName, std::string_view iconName,
                                                              std::string_view label, double x, double y,
                                                              std::function<void()> onTriggered);

    void playClick() const;
    /// A GameFlowEvent without data, sent on the page.
    void signal(std::string_view type);
    /// A GameFlowEvent without data, sent on the bus.
    void sendOnBus(std::string_view type) const;
    void pageView(std::string_view name) const;
    [[nodiscard]] bool isSoundMuted() const;
    /// Switches every sound off or on and stores "isMuted" (1 muted, 0 not) at once; the state now.
    bool toggleSound() const;
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;

private:
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
              double delay, std::function<void()> onComplete);
    /// Runs `step` while the page lives; keyed to the page.
    [[nodiscard]] std::function<void()> whileAlive(std::function<void()> step);

    std::vector<std::shared_ptr<widgets::ButtonWithIconAndText>> buttons_;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> elements_;
    platform::events::SubscriptionSet buttonListeners_;
    platform::tween::TweenHandle touchesAt_;
    bool takesTouches_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::options

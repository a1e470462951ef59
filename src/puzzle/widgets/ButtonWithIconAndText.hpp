// The popups' text button: an atlas backing, an icon and an upper-case label, scaled down while pressed; plays
// "ButtonClick" and sends "triggered" on itself when a press ends over it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/geom/Point.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Image;
class TouchEvent;
}  // namespace platform::display
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::widgets {

/// Owns its backing, icon and label (its children) until destroy(); shares the services it takes from the
/// locator at construction. A missing texture leaves that image out (logged once by the game services). After
/// destroy() no touch is handled and nothing is sent.
class ButtonWithIconAndText : public platform::display::Sprite {
public:
    /// Sent on the button itself, not bubbling, no data.
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr double BACKING_SCALE = 0.33;
    static constexpr double ICON_SCALE = 0.363;
    static constexpr double LABEL_HEIGHT = 25;
    static constexpr double LABEL_FONT_SIZE = 18;
    static constexpr double FIXED_FONT_SIZE = 12;
    static constexpr double DYNAMIC_FONT_SIZE = 14;

    explicit ButtonWithIconAndText(const locator::CommonManagers& managers);
    ~ButtonWithIconAndText() override;

    /// Builds the backing, the icon above the centre, the label (`message` upper-cased) below it, and listens to
    /// touches on the whole button.
    void initialize(std::string_view backName, std::string_view iconName, std::string_view message);
    /// The scale when not pressed (default 1); the owner sets the button's own scale too.
    void setButtonUpScale(double value) { buttonUpScale_ = value; }
    /// The scale while pressed (default 0.9).
    void setButtonDownScale(double value) { buttonDownScale_ = value; }
    /// Replaces the label's text as given (not upper-cased).
    void setText(std::string value);

    /// Icon at the backing's left, label right of centre at size 12.
    void alignElementsHorizontallyFixed();
    /// Label at size 14, the icon just left of the laid-out text.
    void alignElementsHorizontallyDynamic();

    /// Whether a point in stage pixels lies over the button: the rectangle centred on its origin on the stage,
    /// half its displayed size times the content scale factor each way.
    [[nodiscard]] bool isOverButton(platform::geom::Point stagePoint) const;

    /// Stops listening to touches, leaves the parent and releases the button.
    void destroy();
    void dispose() override;

    [[nodiscard]] double buttonUpScale() const { return buttonUpScale_; }
    [[nodiscard]] double buttonDownScale() const { return buttonDownScale_; }
    /// Null when the atlas lacks the texture.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& buttonBacking() const { return buttonBacking_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& buttonIcon() const { return buttonIcon_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& buttonText() const { return buttonText_; }

private:
    void onTouch(platform::display::TouchEvent& event);
    [[nodiscard]] double backingWidth() const;
    [[nodiscard]] double backingHeight() const;
    [[nodiscard]] double iconWidth() const;
    /// Gives the label a new box and font size and centres its pivot.
    void reshapeLabel(double width, double height, double fontSize);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;

    double buttonUpScale_ = 1;
    double buttonDownScale_ = 0.9;
    std::shared_ptr<platform::display::Image> buttonBacking_;
    std::shared_ptr<platform::display::Image> buttonIcon_;
    std::shared_ptr<core::ui::text::VelTextField> buttonText_;

    platform::events::Subscription touchListener_;
    bool destroyed_ = false;
};

}  // namespace puzzle::widgets

// One pack of the out-of-moves banner: a green face with "+n move(s)" on it; a press plays "ButtonClick" and sends
// "extraMovesPackChosen" {packIndex} on the button itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Button;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::outofmoves {

/// "extraMovesPackChosen": the pack pressed.
struct PackChosenData {
    std::int32_t packIndex = 0;
};

/// Owns its face and label (its children) until destroy(); shares the services it takes from the locator at
/// construction. A missing face leaves the button out (logged once by the services); the label stays.
class ExtraMovesButton : public platform::display::Sprite {
public:
    static constexpr std::string_view FACE = "greenButton_up";
    static constexpr std::string_view WIDE_FACE = "greenButton_wide_up";
    static constexpr std::string_view SINGULAR_KEY = "outOfMoves_button_moveSingular";
    static constexpr std::string_view PLURAL_KEY = "outOfMoves_button_movePlural";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr double FACE_SCALE = 0.33;
    static constexpr double LABEL_FONT_SIZE = 19;

    /// `packIndex` 0 to 2 (clamped); the pack's size comes from the game's pack sizes.
    ExtraMovesButton(const locator::CommonManagers& managers, bool isLarge, std::int32_t packIndex);
    ~ExtraMovesButton() override;

    [[nodiscard]] std::int32_t packIndex() const { return packIndex_; }
    [[nodiscard]] std::int32_t packSize() const { return packSize_; }
    [[nodiscard]] bool isLarge() const { return isLarge_; }
    /// Tints the face.
    void setColor(std::uint32_t rgb);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& button() const { return button_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& label() const { return label_; }
    /// Stops listening; nothing is sent afterwards.
    void destroy();
    void dispose() override;

private:
    void onTriggered();

    std::shared_ptr<locator::GameServices> services_;
    bool isLarge_;
    std::int32_t packIndex_;
    std::int32_t packSize_;
    std::uint32_t color_ = 0xFFFFFF;
    std::shared_ptr<platform::display::Button> button_;
    std::shared_ptr<core::ui::text::VelTextField> label_;
    platform::events::Subscription triggered_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::outofmoves

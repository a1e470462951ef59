// The out-of-moves banner's resign button: a red face with a flag and no text; a press plays "ButtonClick" and
// sends "closeOutOfMovesPopup" on the button itself (never on the bus).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::display {
class Button;
class Image;
}  // namespace platform::display
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::outofmoves {

/// Owns its face and icon (its children) until destroy(); shares the services it takes from the locator at
/// construction. A missing picture is left out (logged once by the services).
class ResignButton : public platform::display::Sprite {
public:
    static constexpr std::string_view FACE = "redButton_up";
    static constexpr std::string_view WIDE_FACE = "redButton_wide_up";
    static constexpr std::string_view ICON = "icon_resign";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr double FACE_SCALE = 0.33;
    static constexpr double ICON_SCALE = 0.33;

    ResignButton(const locator::CommonManagers& managers, bool isLarge);
    ~ResignButton() override;

    [[nodiscard]] bool isLarge() const { return isLarge_; }
    /// Tints the face.
    void setColor(std::uint32_t rgb);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& button() const { return button_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& icon() const { return icon_; }
    /// Stops listening; nothing is sent afterwards.
    void destroy();
    void dispose() override;

private:
    void onTriggered();

    std::shared_ptr<locator::GameServices> services_;
    bool isLarge_;
    std::uint32_t color_ = 0xFFFFFF;
    std::shared_ptr<platform::display::Button> button_;
    std::shared_ptr<platform::display::Image> icon_;
    platform::events::Subscription triggered_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::outofmoves

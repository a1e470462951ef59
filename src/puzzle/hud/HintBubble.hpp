// The base of the two hint bubbles over the board: a "popup_message_fue" frame with a centred text that opens
// (frame intro, text fading in over 0.5 s) and closes (frame close, text fading out, then hidden).
#pragma once

#include <memory>
#include <string_view>

#include "puzzle/hud/HudPart.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::widgets {
class PopupBacking;
}

namespace puzzle::hud {

/// Owns its frame and text (its children) until destroy(). Starts closed and hidden; takes no touches.
class HintBubble : public HudPart {
public:
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view MOVIE = "popup_message_fue";
    static constexpr double kFadeSeconds = 0.5;
    /// The frame's size when its movie is missing.
    static constexpr double kFallbackWidth = 360;
    static constexpr double kFallbackHeight = 100;

    /// The frame shown at `backingScale`; the text in a box of `textShare` of the shown frame each way.
    HintBubble(const locator::CommonManagers& managers, double backingScale, double textShare,
               std::string_view fontName, double fontSize);
    ~HintBubble() override;

    /// Open: shown, the frame's intro played (a closing fade stopped without hiding).
    [[nodiscard]] bool isOpen() const { return isVisible_; }
    /// Destroys the frame, releases the text and the bubble itself.
    virtual void destroy();
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& textField() const { return textField_; }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& popupBacking() const { return popupBacking_; }

protected:
    /// Opens the bubble when it is closed; true when it did.
    bool open();
    /// Closes the bubble when it is open; true when it did.
    bool close();

private:
    std::shared_ptr<widgets::PopupBacking> popupBacking_;
    std::shared_ptr<core::ui::text::VelTextField> textField_;
    bool isVisible_ = false;
};

}  // namespace puzzle::hud

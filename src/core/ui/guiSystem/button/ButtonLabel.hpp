// The text label of the toolkit's buttons: a display-framework text field over the text bounds, its settings
// kept while there is no field yet; fonts are found by name in the game's font registry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/TextField.hpp"
#include "platform/geom/Rectangle.hpp"

namespace core::ui::guiSystem::button {

/// Owns its text field; the button it serves adds and removes the field.
class ButtonLabel {
public:
    /// The field, made on first need (centred, untouchable, auto-scaled) at the bounds.
    [[nodiscard]] const std::shared_ptr<platform::display::TextField>& field(const platform::geom::Rectangle& bounds);
    [[nodiscard]] const std::shared_ptr<platform::display::TextField>& existing() const { return field_; }
    /// An empty text empties the field and takes it off `owner`; any other makes the field if needed, sets it and
    /// puts it in front of what `owner` shows.
    void setText(platform::display::DisplayObjectContainer& owner, const platform::geom::Rectangle& bounds,
                 const std::string& value);
    /// Sets the field's size, position, font, size, colour and alignments again.
    void update(const platform::geom::Rectangle& bounds);
    void dispose();

    [[nodiscard]] std::string text() const { return field_ ? field_->text() : std::string(); }
    std::string fontName = "Verdana";
    double fontSize = 12;
    std::uint32_t fontColor = 0;
    bool fontBold = false;
    std::string textVAlign = "center";
    std::string textHAlign = "center";

private:
    std::shared_ptr<platform::display::TextField> field_;
};

}  // namespace core::ui::guiSystem::button

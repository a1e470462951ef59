// A GUI control showing a text box centred on its origin, drawn with a display-framework text field.
#pragma once

#include <memory>
#include <string>

#include "core/ui/guiSystem/Control.hpp"
#include "core/ui/guiSystem/UITextFormat.hpp"
#include "platform/display/TextField.hpp"

namespace core::ui::guiSystem {

/// Owns its text field. The font is looked up by name in the game's font registry when the control is made.
class UIText : public Control {
public:
    /// Throws std::invalid_argument("Invalid horizontal align: " + align) unless left, center or right.
    UIText(std::string_view name, const UITextFormat& format, IApplicationContext* context,
           std::shared_ptr<platform::display::DisplayObject> focusImage = nullptr);

    void setText(const std::string& text) { textfield_->setText(text); }
    [[nodiscard]] const std::string& text() const { return textfield_->text(); }
    /// The text as an int (0 when it is none).
    [[nodiscard]] int intFormatText() const;
    /// The text becomes the decimal form of the value rounded down.
    void setIntFormatText(double value);
    [[nodiscard]] const std::shared_ptr<platform::display::TextField>& textfield() const { return textfield_; }
    void setTextfield(std::shared_ptr<platform::display::TextField> field);
    [[nodiscard]] const UITextFormat& format() const { return format_; }
    [[nodiscard]] std::shared_ptr<Control> clone(IApplicationContext* context, bool recursive) override;

private:
    UITextFormat format_;
    std::shared_ptr<platform::display::TextField> textfield_;
};

}  // namespace core::ui::guiSystem

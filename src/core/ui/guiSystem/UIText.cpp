/*
 * Builds a text field from a format and converts its text to and from whole numbers. The
 * constructor resolves alignment and font once and attaches the field; later calls go straight to
 * that field. The stored format is not updated by them, and clone() builds from the format.
 */
#include "core/ui/guiSystem/UIText.hpp"

#include <cmath>
#include <stdexcept>

#include "core/ui/text/VelTextField.hpp"

namespace core::ui::guiSystem {

UIText::UIText(std::string_view name, const UITextFormat& format, IApplicationContext* context,
               std::shared_ptr<platform::display::DisplayObject> focusImage)
    : Control(name, context, std::move(focusImage)), format_(format) {
    platform::display::HAlign align = platform::display::HAlign::Left;
    // Names must match exactly, so an empty or capitalised alignment also throws, before any field
    // is made.
    if (format.align == "center") {
        align = platform::display::HAlign::Center;
    } else if (format.align == "right") {
        align = platform::display::HAlign::Right;
    } else if (format.align != "left") {
        throw std::invalid_argument("Invalid horizontal align: " + format.align);
    }
    const auto font = text::VelTextField::getBitmapFont(format.fontName);
    textfield_ = std::make_shared<platform::display::TextField>(
        format.width, format.height, format.text, font ? font->font() : nullptr, format.fontSize, format.color);
    textfield_->initialize();
    // Half the box puts its centre on the control's origin: 25 by 40 gives (12.5, 20). Dividing by
    // 2.0 keeps the half of an odd width.
    textfield_->pivotX = format.width / 2.0;
    textfield_->pivotY = format.height / 2.0;
    textfield_->setHAlign(align);
    addChild(textfield_);
}

int UIText::intFormatText() const {
    char* end = nullptr;
    const double value = std::strtod(text().c_str(), &end);
    // The range test must precede the cast, which is undefined for values outside int. Trailing
    // characters are ignored and fractions cut towards zero: "12.9px" gives 12, "-3.7" gives -3.
    if (end == text().c_str() || !std::isfinite(value) || std::abs(value) > 2147483647.0) return 0;
    return static_cast<int>(value);
}

void UIText::setIntFormatText(double value) {
    const double whole = std::floor(value);
    // Rounds down, not towards zero: -2.5 becomes "-3". Infinite, NaN or huge values become "0"
    // instead of overflowing the cast.
    setText(std::isfinite(whole) && std::abs(whole) < 9e15 ? std::to_string(static_cast<long long>(whole)) : "0");
}

void UIText::setTextfield(std::shared_ptr<platform::display::TextField> field) {
    if (textfield_) textfield_->removeFromParent();
    // After a null field, setText() and text() must not be called until another is set, as they
    // dereference it.
    textfield_ = std::move(field);
    if (textfield_) addChild(textfield_);
}

std::shared_ptr<Control> UIText::clone(IApplicationContext* context, bool recursive) {
    auto copy = std::make_shared<UIText>(name, format_, context);
    shallowCopy(*this, *copy);
    if (recursive) deepCopy(this, *copy, context);
    return copy;
}

}  // namespace core::ui::guiSystem

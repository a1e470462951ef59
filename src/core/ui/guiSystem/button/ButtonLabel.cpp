/*
 * Creates a button's text field lazily and pushes the stored font, colour and alignment settings
 * into it. Every path to a usable field runs through field(), which makes it if needed and then
 * calls update(), so settings changed beforehand take effect there. Attaching to the owner happens
 * in setText() alone.
 */
#include "core/ui/guiSystem/button/ButtonLabel.hpp"

#include "core/ui/text/VelTextField.hpp"

namespace core::ui::guiSystem::button {

namespace {

platform::display::HAlign hAlignOf(std::string_view name) {
    if (name == "left") return platform::display::HAlign::Left;
    if (name == "right") return platform::display::HAlign::Right;
    // Unknown names fall back to the centre instead of throwing.
    return platform::display::HAlign::Center;
}

platform::display::VAlign vAlignOf(std::string_view name) {
    if (name == "top") return platform::display::VAlign::Top;
    if (name == "bottom") return platform::display::VAlign::Bottom;
    return platform::display::VAlign::Center;
}

}  // namespace

const std::shared_ptr<platform::display::TextField>& ButtonLabel::field(const platform::geom::Rectangle& bounds) {
    if (!field_) {
        field_ = std::make_shared<platform::display::TextField>(bounds.width, bounds.height, "", nullptr);
        field_->initialize();
        field_->touchable = false;
        field_->setAutoScale(true);
    }
    update(bounds);
    return field_;
}

void ButtonLabel::setText(platform::display::DisplayObjectContainer& owner, const platform::geom::Rectangle& bounds,
                          const std::string& value) {
    // Emptying a label that has no field yet creates none.
    if (value.empty()) {
        if (field_) {
            field_->setText("");
            field_->removeFromParent();
        }
        return;
    }
    field(bounds)->setText(value);
    // A field that already has a parent stays where it is in the child order.
    if (field_->parent() == nullptr) owner.addChild(field_);
}

void ButtonLabel::update(const platform::geom::Rectangle& bounds) {
    if (!field_) return;
    field_->setBoxSize(bounds.width, bounds.height);
    field_->x = bounds.x;
    field_->y = bounds.y;
    // The font is looked up on each update, so a changed fontName takes effect; an unknown name
    // leaves the field with a null font.
    const auto font = text::VelTextField::getBitmapFont(fontName);
    field_->setFont(font ? font->font() : nullptr);
    field_->setFontSize(fontSize);
    field_->setColor(fontColor);
    field_->setHAlign(hAlignOf(textHAlign));
    field_->setVAlign(vAlignOf(textVAlign));
}

void ButtonLabel::dispose() {
    if (field_) field_->dispose();
    // The settings survive, so a later field() call builds a fresh field from them.
    field_.reset();
}

}  // namespace core::ui::guiSystem::button

/*
 * Stacks two identically built text fields and passes each change of text or layout to both, so
 * that the upper glyphs stay over the lower ones. Only the colour is set per copy, and the
 * highlight shows once a caller raises its alpha.
 */
#include "core/ui/text/HighlightedVelTextField.hpp"

namespace core::ui::text {

HighlightedVelTextField::HighlightedVelTextField(int width, int height, const std::string& text,
                                                 std::string_view fontName, double fontSize, std::uint32_t color,
                                                 bool bold)
    : base_(std::make_shared<VelTextField>(width, height, text, fontName, fontSize, color, bold)),
      highlight_(std::make_shared<VelTextField>(width, height, text, fontName, fontSize, color, bold)) {
    highlight_->alpha = 0;
    // Later children are drawn on top, so the base has to be added first.
    addChild(base_);
    addChild(highlight_);
}

// text() reads the base alone, so it would not reveal a highlight left with an older text.
void HighlightedVelTextField::setText(const std::string& value) {
    base_->setText(value);
    highlight_->setText(value);
}

void HighlightedVelTextField::setAutoScale(bool value) {
    base_->setAutoScale(value);
    highlight_->setAutoScale(value);
}

void HighlightedVelTextField::setHAlign(std::string_view value) {
    base_->setHAlign(value);
    highlight_->setHAlign(value);
}

void HighlightedVelTextField::setVAlign(std::string_view value) {
    base_->setVAlign(value);
    highlight_->setVAlign(value);
}

}  // namespace core::ui::text

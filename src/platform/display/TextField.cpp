/*
 * Lays out a string into one child quad batch and draws it as an ordinary container. Setters only
 * store the new value and set the dirty flag; the layout runs once at the next render, bounds
 * read, redraw() or flatten event, however many setters ran before. The layout state is mutable
 * because the const render and bounds methods trigger it.
 */
#include "platform/display/TextField.hpp"

#include <algorithm>

namespace platform::display {

TextField::TextField(double width, double height, std::string text, std::shared_ptr<BitmapFont> font, double fontSize,
                     std::uint32_t color)
    : text_(std::move(text)),
      font_(std::move(font)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFFu),
      boxWidth_(width),
      boxHeight_(height),
      glyphs_(std::make_shared<QuadBatch>()) {}

void TextField::initialize() {
    if (glyphs_->parent() == nullptr) addChild(glyphs_);
    addEventListener(
        Event::FLATTEN, [this](Event&) { redrawIfNeeded(); }, this);
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextField::setFont(std::shared_ptr<BitmapFont> font) {
    if (font == font_) return;
    font_ = std::move(font);
    dirty_ = true;
}

void TextField::setFontSize(double size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void TextField::setColor(std::uint32_t rgb) {
    // Masked before the comparison, so 0xFF112233 and 0x112233 count as the same colour and cause
    // no new layout.
    rgb &= 0xFFFFFFu;
    if (rgb == color_) return;
    color_ = rgb;
    dirty_ = true;
}

void TextField::setHAlign(HAlign align) {
    if (align == hAlign_) return;
    hAlign_ = align;
    dirty_ = true;
}

void TextField::setVAlign(VAlign align) {
    if (align == vAlign_) return;
    vAlign_ = align;
    dirty_ = true;
}

void TextField::setAutoScale(bool on) {
    if (on == autoScale_) return;
    autoScale_ = on;
    dirty_ = true;
}

void TextField::setKerning(bool on) {
    if (on == kerning_) return;
    kerning_ = on;
    dirty_ = true;
}

// Marks the text dirty even when the size is unchanged, unlike the other setters.
void TextField::setBoxSize(double width, double height) {
    boxWidth_ = width;
    boxHeight_ = height;
    dirty_ = true;
}

geom::Rectangle TextField::textBounds() {
    redrawIfNeeded();
    return textBounds_;
}

void TextField::redraw() {
    redrawIfNeeded();
}

void TextField::redrawIfNeeded() const {
    if (!dirty_) return;
    if (font_ && !text_.empty()) {
        textBounds_ = font_->fillQuadBatch(*glyphs_, boxWidth_, boxHeight_, text_, fontSize_, color_, hAlign_, vAlign_,
                                           autoScale_, kerning_);
    } else {
        // Without a font or text the earlier glyphs must go, or the old text would still be drawn.
        glyphs_->reset();
        textBounds_ = {};
    }
    // Cleared last: if the layout throws, the field stays dirty and the next read tries again.
    dirty_ = false;
}

geom::Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    redrawIfNeeded();
    return getTransformationMatrix(targetSpace).transformRect({0, 0, boxWidth_, boxHeight_});
}

DisplayObject* TextField::hitTest(geom::Point local) {
    if (!visible || !touchable || isDisposed()) return nullptr;
    // A custom hit area replaces the box test entirely. Either way the field itself is returned,
    // never its glyph batch.
    if (hitArea) return hitArea(local) ? this : nullptr;
    return geom::Rectangle{0, 0, boxWidth_, boxHeight_}.contains(local.x, local.y) ? this : nullptr;
}

void TextField::render(RenderSupport& support, const RenderState& state) const {
    redrawIfNeeded();
    DisplayObjectContainer::render(support, state);
}

}  // namespace platform::display

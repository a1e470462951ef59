/*
 * Shows a string as bitmap-font glyphs inside an invisible box, and keeps the process-wide font
 * registry the fields draw from. Setters that affect the layout only mark the field; render,
 * getBounds, textBounds and the FLATTEN listener then reach redraw through redrawQuietly. The font
 * is looked up by name at that moment, so a field may be built before its font is registered. A
 * redraw refills the glyph sprite, fits the box to the text under auto size, and lays the border
 * along the resulting box.
 */
#include "core/ui/text/VelTextField.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "core/common/Logger.hpp"

namespace core::ui::text {

namespace {

using Registry = std::map<std::string, std::shared_ptr<VelBitmapFont>, std::less<>>;

// Built on first call, so a registration made during static initialisation finds a constructed
// map.
Registry& registry() {
    static Registry fonts;
    return fonts;
}

// Folds only ASCII letters, independent of the locale: "Verdana" becomes "verdana", and other
// bytes pass unchanged.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

VelTextField::VelTextField(int width, int height, std::string text, std::string_view fontName, double fontSize,
                           std::uint32_t color, bool /*bold*/)
    : text_(std::move(text)),
      fontName_(lower(fontName)),
      fontSize_(fontSize),
      color_(color),
      box_(std::make_shared<platform::display::Quad>(1, 1)),
      boxWidth_(width),
      boxHeight_(height),
      glyphs_(std::make_shared<platform::display::Sprite>()) {
    // The box takes part in layout but draws nothing visible.
    box_->alpha = 0;
    applyBox();
    touchable = false;
    addChild(glyphs_);
    addChild(box_);
    // Flattening needs finished glyphs, so a pending redraw runs first. The listener is filed
    // under `this` so that dispose can remove it.
    addEventListener(
        platform::display::Event::FLATTEN, [this](platform::display::Event&) { redrawQuietly(); }, this);
}

VelTextField::~VelTextField() = default;

void VelTextField::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    mark();
}

// Compared after folding, so a change of case alone causes no redraw.
void VelTextField::setFontName(std::string_view value) {
    std::string name = lower(value);
    if (name == fontName_) return;
    fontName_ = std::move(name);
    mark();
}

void VelTextField::setFontSize(double value) {
    if (value == fontSize_) return;
    fontSize_ = value;
    mark();
}

// The border keeps its old color until the next redraw, which calls layoutBorder.
void VelTextField::setColor(std::uint32_t value) {
    if (value == color_) return;
    color_ = value;
    mark();
}

void VelTextField::setHAlign(std::string_view value) {
    // Checked before anything is stored, so a rejected value leaves the field as it was.
    if (value != "left" && value != "center" && value != "right")
        throw std::invalid_argument("Invalid horizontal align: " + std::string(value));
    if (value == hAlign_) return;
    hAlign_ = value;
    mark();
}

void VelTextField::setVAlign(std::string_view value) {
    if (value != "top" && value != "center" && value != "bottom")
        throw std::invalid_argument("Invalid vertical align: " + std::string(value));
    if (value == vAlign_) return;
    vAlign_ = value;
    mark();
}

void VelTextField::setAutoScale(bool value) {
    if (value == autoScale_) return;
    autoScale_ = value;
    mark();
}

// The value is not checked: redraw compares it with the three automatic modes, and any other
// string acts like "none".
void VelTextField::setAutoSize(std::string_view value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    mark();
}

void VelTextField::setKerning(bool value) {
    if (value == kerning_) return;
    kerning_ = value;
    mark();
}

void VelTextField::setBorder(bool value) {
    if (value == border()) return;
    if (value) {
        border_ = std::make_shared<platform::display::Sprite>();
        // layoutBorder relies on exactly four Quad children in this order: top, right, bottom,
        // left.
        for (int i = 0; i < 4; ++i) border_->addChild(std::make_shared<platform::display::Quad>(1, 1));
        addChild(border_);
        // Placed at once, because switching the border does not mark the field.
        layoutBorder();
    } else {
        border_->removeFromParent(true);
        border_.reset();
    }
}

void VelTextField::layoutBorder() {
    if (!border_) return;
    const double w = boxWidth_;
    const double h = boxHeight_;
    // x, y, width and height of each edge, one unit thick and inside the box. For a 100 by 20 box
    // the right edge is {99, 0, 1, 20} and the bottom one {0, 19, 100, 1}.
    const double rects[4][4] = {{0, 0, w, 1}, {w - 1, 0, 1, h}, {0, h - 1, w, 1}, {0, 0, 1, h}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& quad = static_cast<platform::display::Quad&>(*border_->getChildAt(i));
        quad.x = rects[i][0];
        quad.y = rects[i][1];
        quad.scaleX = rects[i][2];
        quad.scaleY = rects[i][3];
        // Only the low 24 bits go to the quad: 0xFF336699 becomes 0x336699.
        quad.setColor(color_ & 0xFFFFFFu);
    }
}

// The quad is 1 by 1, so its scale equals the box size.
void VelTextField::applyBox() {
    box_->scaleX = boxWidth_;
    box_->scaleY = boxHeight_;
}

// Under horizontal auto size the next redraw replaces this width with the text's own.
void VelTextField::setWidth(double value) {
    boxWidth_ = value;
    applyBox();
    mark();
}

void VelTextField::setHeight(double value) {
    boxHeight_ = value;
    applyBox();
    mark();
}

void VelTextField::redraw() {
    if (!pending_) return;
    const auto font = getBitmapFont(fontName_);
    if (!font) throw std::runtime_error("Bitmap font not registered: " + fontName_);
    double width = boxWidth_;
    double height = boxHeight_;
    std::string_view hAlign = hAlign_;
    std::string_view vAlign = vAlign_;
    const bool horizontal = autoSize_ == AUTO_SIZE_HORIZONTAL || autoSize_ == AUTO_SIZE_BOTH;
    const bool vertical = autoSize_ == AUTO_SIZE_VERTICAL || autoSize_ == AUTO_SIZE_BOTH;
    // The width is made practically unlimited. Alignment must then be left, since centering in
    // 2147483647 units would push the text far away.
    if (horizontal) {
        width = std::numeric_limits<std::int32_t>::max();
        hAlign = "left";
    }
    if (vertical) {
        height = std::numeric_limits<std::int32_t>::max();
        vAlign = "top";
    }
    // The glyph images of the last text serve the new one; the glyph sprite goes on top again.
    for (std::size_t i = glyphs_->numChildren(); i-- > 0;)
        if (auto image = std::dynamic_pointer_cast<platform::display::Image>(glyphs_->removeChildAt(i)))
            spareGlyphs_.push_back(std::move(image));
    font->fillWithImage(*glyphs_, spareGlyphs_, width, height, text_, fontSize_, color_, hAlign, vAlign, autoScale_,
                        kerning_);
    addChild(glyphs_);
    textBounds_ = glyphs_->getBounds(glyphs_.get());
    // The box ends at the text's far edge: bounds with x 2 and width 40 give a box width of 42.
    if (horizontal) boxWidth_ = textBounds_.x + textBounds_.width;
    if (vertical) boxHeight_ = textBounds_.y + textBounds_.height;
    applyBox();
    layoutBorder();
    // Reached only when nothing above threw, so a failed redraw stays pending. Clearing the log
    // flag lets a later failure be reported again.
    pending_ = false;
    failureLogged_ = false;
}

void VelTextField::redrawQuietly() const {
    if (!pending_) return;
    auto* self = const_cast<VelTextField*>(this);  // drawing is lazy: the first render or measure builds the glyphs
    try {
        self->redraw();
    } catch (const std::exception& e) {
        // One message for a run of failures, instead of one per frame.
        if (!failureLogged_) common::Logger::log(std::string("VelTextField: ") + e.what());
        failureLogged_ = true;
    }
}

platform::geom::Rectangle VelTextField::textBounds() {
    redrawQuietly();
    return textBounds_;
}

// Does not redraw, so after a setter it still describes the previous glyphs.
platform::geom::Rectangle VelTextField::getContainerBounds() const {
    return glyphs_->getBounds(this);
}

platform::geom::Rectangle VelTextField::getBounds(const platform::display::DisplayObject* targetSpace) const {
    // Must come first, since auto size can change the box measured below.
    redrawQuietly();
    return getTransformationMatrix(targetSpace).transformRect({0, 0, boxWidth_, boxHeight_});
}

platform::display::DisplayObject* VelTextField::hitTest(platform::geom::Point local) {
    // The constructor turns touchable off, so a field takes no hits until its owner turns it on.
    if (!visible || !touchable || isDisposed()) return nullptr;
    // A custom hit area replaces the box test. Either way the field itself is the target, not a
    // glyph.
    if (hitArea) return hitArea(local) ? this : nullptr;
    return platform::geom::Rectangle{0, 0, boxWidth_, boxHeight_}.contains(local.x, local.y) ? this : nullptr;
}

void VelTextField::render(platform::display::RenderSupport& support,
                          const platform::display::RenderState& state) const {
    redrawQuietly();
    DisplayObjectContainer::render(support, state);
}

void VelTextField::dispose() {
    removeEventListenersOf(this);
    DisplayObjectContainer::dispose();
}

std::string VelTextField::registerBitmapFont(const std::shared_ptr<VelBitmapFont>& font, std::string_view name) {
    // A null font registers nothing and leaves an existing entry alone.
    if (!font) return std::string(name);
    std::string given = name.empty() ? font->name() : std::string(name);
    registry()[lower(given)] = font;
    return given;
}

void VelTextField::unregisterBitmapFont(std::string_view name, bool dispose) {
    auto& fonts = registry();
    const auto it = fonts.find(lower(name));
    if (it == fonts.end()) return;
    // This disposes the shared font itself, so fields or other names holding it are affected too;
    // pass false to remove just the name.
    if (dispose && it->second) it->second->dispose();
    fonts.erase(it);
}

std::shared_ptr<VelBitmapFont> VelTextField::getBitmapFont(std::string_view name) {
    auto& fonts = registry();
    const auto it = fonts.find(lower(name));
    return it == fonts.end() ? nullptr : it->second;
}

// Drops the registry's references without disposing the fonts.
void VelTextField::clearRegistry() {
    registry().clear();
}

}  // namespace core::ui::text

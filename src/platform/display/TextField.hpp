// A text box drawn with a bitmap font: aligned, tinted, optionally shrunk to fit.
#pragma once

#include <memory>
#include <string>

#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/QuadBatch.hpp"

namespace platform::display {

/// Redraws lazily (on render, on bounds reads and on the "flatten" notice) after any change.
/// Its bounds are its box (width x height), whatever the text.
class TextField : public DisplayObjectContainer {
public:
    TextField(double width, double height, std::string text, std::shared_ptr<BitmapFont> font, double fontSize = -1,
              std::uint32_t color = 0xFFFFFF);
    void initialize();  // listens for the flatten notice; call once after make_shared

    void setText(std::string text);
    [[nodiscard]] const std::string& text() const { return text_; }
    void setFont(std::shared_ptr<BitmapFont> font);
    [[nodiscard]] const std::shared_ptr<BitmapFont>& font() const { return font_; }
    void setFontSize(double size);
    [[nodiscard]] double fontSize() const { return fontSize_; }
    void setColor(std::uint32_t rgb);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setHAlign(HAlign align);
    void setVAlign(VAlign align);
    void setAutoScale(bool on);
    void setKerning(bool on);
    /// The box size.
    void setBoxSize(double width, double height);
    [[nodiscard]] double boxWidth() const { return boxWidth_; }
    [[nodiscard]] double boxHeight() const { return boxHeight_; }
    /// Bounds of the drawn glyphs in the field's space (zero size for an empty text).
    [[nodiscard]] geom::Rectangle textBounds();
    void redraw();

    [[nodiscard]] geom::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    /// Hit anywhere in its box.
    [[nodiscard]] DisplayObject* hitTest(geom::Point local) override;
    void render(RenderSupport& support, const RenderState& state) const override;

private:
    void redrawIfNeeded() const;

    std::string text_;
    std::shared_ptr<BitmapFont> font_;
    double fontSize_;
    std::uint32_t color_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool autoScale_ = false;
    bool kerning_ = true;
    double boxWidth_;
    double boxHeight_;
    mutable bool dirty_ = true;
    mutable geom::Rectangle textBounds_;
    std::shared_ptr<QuadBatch> glyphs_;
};

}  // namespace platform::display

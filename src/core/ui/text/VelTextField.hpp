// The game's bitmap-font text box, and the registry of game fonts by lower-cased name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/text/VelBitmapFont.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"

namespace core::ui::text {

/// Draws lazily: changes mark the field and the glyphs are rebuilt once, before the next render or measure.
/// Its bounds are its box. Owns its glyph images; the registry shares the fonts it holds.
/// Rendering never throws: a redraw that fails (font not registered yet) is logged and tried again next frame.
class VelTextField : public platform::display::DisplayObjectContainer {
public:
    static constexpr std::string_view AUTO_SIZE_NONE = "none";
    static constexpr std::string_view AUTO_SIZE_HORIZONTAL = "horizontal";
    static constexpr std::string_view AUTO_SIZE_VERTICAL = "vertical";
    static constexpr std::string_view AUTO_SIZE_BOTH = "bothDirections";

    /// `bold` has no effect: each weight is a font of its own.
    VelTextField(int width, int height, std::string text, std::string_view fontName = "Verdana", double fontSize = 12,
                 std::uint32_t color = 0xFFFFFFFF, bool bold = false);
    ~VelTextField() override;

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string value);
    [[nodiscard]] const std::string& fontName() const { return fontName_; }
    void setFontName(std::string_view value);
    [[nodiscard]] double fontSize() const { return fontSize_; }
    void setFontSize(double value);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t value);
    [[nodiscard]] const std::string& hAlign() const { return hAlign_; }
    /// Throws std::invalid_argument("Invalid horizontal align: " + value) unless left, center or right.
    void setHAlign(std::string_view value);
    [[nodiscard]] const std::string& vAlign() const { return vAlign_; }
    /// Throws std::invalid_argument("Invalid vertical align: " + value) unless top, center or bottom.
    void setVAlign(std::string_view value);
    [[nodiscard]] bool autoScale() const { return autoScale_; }
    void setAutoScale(bool value);
    [[nodiscard]] const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(std::string_view value);
    [[nodiscard]] bool kerning() const { return kerning_; }
    void setKerning(bool value);
    [[nodiscard]] bool border() const { return border_ != nullptr; }
    void setBorder(bool value);

    /// The box's size (the parent-space width and height come from DisplayObject::width()).
    [[nodiscard]] double boxWidth() const { return boxWidth_; }
    [[nodiscard]] double boxHeight() const { return boxHeight_; }
    /// Sets the box's width or height and always marks the field.
    void setWidth(double value);
    void setHeight(double value);

    /// After any pending redraw: the glyphs' bounds in the field's space.
    [[nodiscard]] platform::geom::Rectangle textBounds();
    /// The current glyph container's bounds in the field's space, as last drawn.
    [[nodiscard]] platform::geom::Rectangle getContainerBounds() const;
    [[nodiscard]] bool redrawPending() const { return pending_; }
    /// Performs a pending redraw now. Throws when the font is not registered ("Bitmap font not registered: "
    /// + name) or the text lays out to more than 8192 glyphs; the field then stays pending.
    void redraw();

    [[nodiscard]] platform::geom::Rectangle getBounds(
        const platform::display::DisplayObject* targetSpace) const override;
    [[nodiscard]] platform::display::DisplayObject* hitTest(platform::geom::Point local) override;
    void render(platform::display::RenderSupport& support, const platform::display::RenderState& state) const override;
    void dispose() override;

    /// Registers under the lower-cased name (the font's own when empty), replacing any font of that name.
    /// Returns the name as given or taken from the font.
    static std::string registerBitmapFont(const std::shared_ptr<VelBitmapFont>& font, std::string_view name = {});
    static void unregisterBitmapFont(std::string_view name, bool dispose = true);
    [[nodiscard]] static std::shared_ptr<VelBitmapFont> getBitmapFont(std::string_view name);
    /// Empties the registry (for tests).
    static void clearRegistry();

private:
    void mark() { pending_ = true; }
    /// A redraw that logs instead of throwing (for render and measures).
    void redrawQuietly() const;
    void layoutBorder();
    void applyBox();

    std::string text_;
    std::string fontName_;
    double fontSize_ = 12;
    std::uint32_t color_ = 0xFFFFFFFF;
    std::string hAlign_ = "center";
    std::string vAlign_ = "center";
    bool autoScale_ = false;
    std::string autoSize_ = "none";
    bool kerning_ = true;
    std::shared_ptr<platform::display::Quad> box_;
    double boxWidth_;
    double boxHeight_;
    std::shared_ptr<platform::display::Sprite> glyphs_;
    /// Glyph images of earlier texts that the current one did not need, for the next redraw.
    std::vector<std::shared_ptr<platform::display::Image>> spareGlyphs_;
    std::shared_ptr<platform::display::Sprite> border_;
    platform::geom::Rectangle textBounds_;
    bool pending_ = true;
    mutable bool failureLogged_ = false;
};

}  // namespace core::ui::text

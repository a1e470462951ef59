// A game font read from a BMFont XML description, its glyphs taken from the game atlas as "<face>_<code>".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/text/VelBitmapChar.hpp"
#include "core/ui/text/VelCharLocation.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/QuadBatch.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace core::ui::text {

/// Lays text out through the display layer's glyph layout (which it owns and shares with font()). Glyph
/// textures belong to the atlas; the sprites and images the drawing operations make belong to the caller.
class VelBitmapFont {
public:
    static constexpr double NATIVE_SIZE = -1;
    static constexpr std::size_t MAX_GLYPHS = 8192;
    static constexpr std::string_view LIMIT_MESSAGE = "Bitmap Font text is limited to 8192 characters.";

    /// An empty `fontXml` makes a font without glyphs ("unknown", size 14). A description that does not parse
    /// is logged and read as none.
    explicit VelBitmapFont(std::shared_ptr<platform::display::TextureAtlas> atlas = nullptr,
                           std::string_view fontXml = {});

    [[nodiscard]] std::shared_ptr<VelBitmapChar> getChar(int charID) const;
    void addChar(int charID, std::shared_ptr<VelBitmapChar> glyph);

    /// Lays the text out; the result is valid until the next layout on this font. hAlign "left", "center",
    /// "right" (others: left), vAlign "top", "center", "bottom" (others: top).
    [[nodiscard]] const std::vector<VelCharLocation>& arrangeChars(double width, double height, std::string_view text,
                                                                   double fontSize = NATIVE_SIZE,
                                                                   std::string_view hAlign = "center",
                                                                   std::string_view vAlign = "center",
                                                                   bool autoScale = true, bool kerning = true);

    /// A new sprite with one image per glyph; no glyph limit.
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> createSprite(
        double width, double height, std::string_view text, double fontSize = NATIVE_SIZE,
        std::uint32_t color = 0xFFFFFF, std::string_view hAlign = "center", std::string_view vAlign = "center",
        bool autoScale = true, bool kerning = true);
    /// Adds the glyphs to the batch through one shared image with the font's smoothing. Throws
    /// std::invalid_argument(LIMIT_MESSAGE) over MAX_GLYPHS glyphs, before drawing anything.
    void fillQuadBatch(platform::display::QuadBatch& quadBatch, double width, double height, std::string_view text,
                       double fontSize = NATIVE_SIZE, std::uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center", bool autoScale = true,
                       bool kerning = true);
    /// Adds one new trilinear image per glyph to the container; the same limit.
    void fillWithImage(platform::display::DisplayObjectContainer& container, double width, double height,
                       std::string_view text, double fontSize = NATIVE_SIZE, std::uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center", bool autoScale = true,
                       bool kerning = true);
    /// As fillWithImage, with the images taken from the back of `spare` (images of an earlier text, set up anew
    /// for their glyph) before new ones are made.
    void fillWithImage(platform::display::DisplayObjectContainer& container,
                       std::vector<std::shared_ptr<platform::display::Image>>& spare, double width, double height,
                       std::string_view text, double fontSize, std::uint32_t color, std::string_view hAlign,
                       std::string_view vAlign, bool autoScale, bool kerning);
    /// The texts joined with spaces and laid out as one; glyph runs take the colours in turn, run i covering as
    /// many glyphs as texts[i] has characters other than white space. Glyphs past the runs are not drawn.
    void fillWithImageDifferentColors(platform::display::DisplayObjectContainer& container, double width, double height,
                                      const std::vector<std::string>& texts, const std::vector<std::uint32_t>& colors,
                                      double fontSize = NATIVE_SIZE, std::string_view hAlign = "center",
                                      std::string_view vAlign = "center", bool autoScale = true, bool kerning = true);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double size() const { return font_->size(); }
    [[nodiscard]] double lineHeight() const { return font_->lineHeight(); }
    void setLineHeight(double value) { font_->setLineHeight(value); }
    [[nodiscard]] double baseline() const { return font_->baseline(); }
    /// "none", "bilinear" or "trilinear".
    [[nodiscard]] std::string smoothing() const;
    void setSmoothing(std::string_view value);
    /// The display layer's font behind this one (same glyph records).
    [[nodiscard]] const std::shared_ptr<platform::display::BitmapFont>& font() const { return font_; }
    /// Releases nothing: the glyph textures belong to the atlas.
    void dispose() {}

private:
    void parse(std::string_view fontXml);
    void checkLimit() const;
    /// Traces each code of the text that has no glyph (and so is skipped), once per code for this font.
    void traceMissingGlyphs(std::string_view text);

    std::shared_ptr<platform::display::TextureAtlas> atlas_;
    std::shared_ptr<platform::display::BitmapFont> font_;
    std::string name_ = "unknown";
    std::map<int, std::shared_ptr<VelBitmapChar>> chars_;
    platform::display::TextureSmoothing smoothing_ = platform::display::TextureSmoothing::Bilinear;
    std::vector<platform::display::BitmapFont::GlyphLocation> placed_;
    std::vector<VelCharLocation> locations_;
    std::set<char32_t> tracedMissing_;
};

}  // namespace core::ui::text

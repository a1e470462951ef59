// A bitmap font: glyph textures with offsets and advances, kerning, and the one text layout of the project.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/Align.hpp"
#include "platform/display/Texture.hpp"

namespace platform::display {

class QuadBatch;
class RenderContext;

/// Shares its glyph textures and glyph records. Characters are Unicode code points.
class BitmapFont {
public:
    struct Glyph {
        std::shared_ptr<Texture> texture;
        double xOffset = 0;
        double yOffset = 0;
        double xAdvance = 0;
        /// Extra advance before this glyph, by the code of the glyph before it.
        std::unordered_map<char32_t, double> kernings = {};

        [[nodiscard]] double kerning(char32_t previous) const {
            const auto it = kernings.find(previous);
            return it == kernings.end() ? 0 : it->second;
        }
        /// The texture's size; 0 without one.
        [[nodiscard]] double width() const { return texture ? texture->width() : 0; }
        [[nodiscard]] double height() const { return texture ? texture->height() : 0; }
    };

    /// One drawn glyph of a layout: its top-left corner in the box's space and the pixel size of a font unit.
    struct GlyphLocation {
        const Glyph* glyph;
        char32_t code;
        double x;
        double y;
        double scale;
    };

    BitmapFont(std::string name, double size, double lineHeight, double baseline);
    /// From the BMFont XML text (<font><info face size/><common lineHeight base/><chars><char id x y width
    /// height xoffset yoffset xadvance/>...<kernings><kerning first second amount/>), regions taken from `texture`.
    /// Throws TextureError on XML that does not parse.
    [[nodiscard]] static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture, std::string_view xml);
    /// The small built-in font for debug text and the few places that want a system font (ASCII 32-126).
    [[nodiscard]] static std::shared_ptr<BitmapFont> builtin(RenderContext& context);

    /// Sets or replaces the glyph of a code.
    void addGlyph(char32_t code, Glyph glyph);
    /// As addGlyph, sharing the record with the caller (later changes to it show in layouts).
    void setGlyph(char32_t code, std::shared_ptr<Glyph> glyph);
    /// Kerning of the pair goes to the glyph of `second`; ignored when `second` has no glyph.
    void addKerning(char32_t first, char32_t second, double amount);
    [[nodiscard]] const Glyph* glyph(char32_t code) const;
    [[nodiscard]] std::shared_ptr<Glyph> sharedGlyph(char32_t code) const;
    void setLineHeight(double lineHeight) { lineHeight_ = lineHeight; }

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double size() const { return size_; }
    [[nodiscard]] double lineHeight() const { return lineHeight_; }
    [[nodiscard]] double baseline() const { return baseline_; }

    /// Lays UTF-8 text out in a box of width x height pixels and fills `out` (cleared first) with the glyphs that
    /// draw (those with a texture of non-zero size), line by line. fontSize < 0 is a multiple of the font's size.
    /// Only "\n" ends a line; lines wrap at the last space, or before the glyph that overflows; a space a line
    /// wraps at is not drawn or counted in the line's width. With autoScale the size drops one unit at a time
    /// (to the first size not above 3) until the text fits; a text that does not fit keeps the lines that did.
    /// Unknown characters are skipped. Alignment offsets are whole font units.
    void layout(std::vector<GlyphLocation>& out, double width, double height, std::string_view text, double fontSize,
                HAlign hAlign, VAlign vAlign, bool autoScale, bool kerning) const;

    /// The layout's glyphs as quads in the batch (cleared first), tinted with `color`. Returns the glyphs' bounds
    /// in box space.
    geom::Rectangle fillQuadBatch(QuadBatch& batch, double width, double height, std::string_view text, double fontSize,
                                  std::uint32_t color, HAlign hAlign, VAlign vAlign, bool autoScale,
                                  bool kerning) const;

private:
    std::string name_;
    double size_;
    double lineHeight_;
    double baseline_;
    std::unordered_map<char32_t, std::shared_ptr<Glyph>> glyphs_;
    /// Reused by every layout of this font.
    mutable std::vector<GlyphLocation> locations_;
};

}  // namespace platform::display

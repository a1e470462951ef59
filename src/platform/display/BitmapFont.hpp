// A bitmap font: glyph textures with offsets and advances, kerning, and text layout into quads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/Texture.hpp"

namespace platform::display {

class QuadBatch;
class RenderContext;

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

/// Shares its glyph textures. Characters are Unicode code points.
class BitmapFont {
public:
    struct Glyph {
        std::shared_ptr<Texture> texture;
        double xOffset = 0;
        double yOffset = 0;
        double xAdvance = 0;
    };

    BitmapFont(std::string name, double size, double lineHeight, double baseline);
    /// From the BMFont XML text (<font><info face size/><common lineHeight base/><chars><char id x y width
    /// height xoffset yoffset xadvance/>...<kernings><kerning first second amount/>), regions taken from `texture`.
    /// Throws TextureError on XML that does not parse.
    [[nodiscard]] static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture, std::string_view xml);
    /// The small built-in font for debug text and the few places that want a system font (ASCII 32-126).
    [[nodiscard]] static std::shared_ptr<BitmapFont> builtin(RenderContext& context);

    void addGlyph(char32_t code, Glyph glyph);
    void addKerning(char32_t first, char32_t second, double amount);
    [[nodiscard]] const Glyph* glyph(char32_t code) const;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double size() const { return size_; }
    [[nodiscard]] double lineHeight() const { return lineHeight_; }
    [[nodiscard]] double baseline() const { return baseline_; }

    /// Lays UTF-8 text out in a box and adds one quad per glyph to the batch (cleared first).
    /// fontSize < 0 uses the font's size. Words wrap at spaces; "\n" breaks. With autoScale the size shrinks
    /// until the text fits. Unknown characters are skipped. Returns the glyphs' bounds in box space.
    geom::Rectangle fillQuadBatch(QuadBatch& batch, double width, double height, std::string_view text, double fontSize,
                                  std::uint32_t color, HAlign hAlign, VAlign vAlign, bool autoScale,
                                  bool kerning) const;

private:
    std::string name_;
    double size_;
    double lineHeight_;
    double baseline_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, double> kernings_;
};

}  // namespace platform::display

// Renders the glyphs of one bitmap font with FreeType and writes its BMFont XML description.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/AtlasBuilder.hpp"
#include "common/Picture.hpp"

namespace tools {

/// One face at one pixel size. The glyph pictures are white with coverage in alpha, so a tint colours them.
class FontBaker {
public:
    struct Glyph {
        char32_t code = 0;
        Picture picture;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
    };
    struct Kerning {
        char32_t first = 0;
        char32_t second = 0;
        int amount = 0;
    };

    /// Throws std::runtime_error when the font file does not load. Characters the font lacks are skipped and
    /// listed in `missing()`.
    FontBaker(std::string face, int pixelSize, const std::string& fontFile, const std::set<char32_t>& characters);

    [[nodiscard]] const std::string& face() const { return face_; }
    /// The atlas region name of a glyph: face, "_", decimal code.
    [[nodiscard]] std::string regionName(char32_t code) const;
    [[nodiscard]] const std::vector<Glyph>& glyphs() const { return glyphs_; }
    [[nodiscard]] const std::vector<Kerning>& kernings() const { return kernings_; }
    [[nodiscard]] const std::vector<char32_t>& missing() const { return missing_; }

    /// The BMFont XML, glyph positions taken from the packed regions (looked up by region name).
    [[nodiscard]] std::string xml(const std::vector<AtlasBuilder::Region>& regions, int pageWidth, int pageHeight,
                                  const std::string& pageFile) const;

private:
    std::string face_;
    int size_;
    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<Glyph> glyphs_;
    std::vector<Kerning> kernings_;
    std::vector<char32_t> missing_;
};

}  // namespace tools

/*
 * The constructor does all the FreeType work in one pass: it opens the font, fixes the size, reads
 * the line metrics, then copies out a picture and metrics for each character and collects the
 * kerning pairs. What it leaves in the members is plain data, so the const methods need no font
 * any more. `xml` finds each glyph's place on the page by the name `regionName` gives, so the
 * pictures must be packed under those same names first.
 */
#include "atlas/FontBaker.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

/// Releases the library and face however the constructor ends.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first: closing the library also destroys its faces, and the face pointer would
    // then dangle.
    ~FreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

// FreeType's 26.6 numbers count 64ths of a pixel: 100 is 1.56 and gives 2. Halves round away from
// zero, so -96 (-1.5) gives -2.
int pixels(FT_Pos value26_6) {
    return static_cast<int>(std::lround(static_cast<double>(value26_6) / 64.0));
}

}  // namespace

FontBaker::FontBaker(std::string face, int pixelSize, const std::string& fontFile, const std::set<char32_t>& characters)
    : face_(std::move(face)), size_(pixelSize) {
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0)
        throw std::runtime_error(face_ + ": cannot load font " + fontFile);
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error(face_ + ": cannot set size " + std::to_string(pixelSize));
    // These metrics belong to the chosen size, so they can be read only after it is set.
    lineHeight_ = pixels(ft.face->size->metrics.height);
    base_ = pixels(ft.face->size->metrics.ascender);

    std::map<char32_t, FT_UInt> indices;
    for (const char32_t code : characters) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, code);
        // Index 0 is the font's "missing glyph" box; without this check that box would be baked as
        // the character.
        if (index == 0) {
            missing_.push_back(code);
            continue;
        }
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            missing_.push_back(code);
            continue;
        }
        // The slot is reused by the next FT_Load_Glyph, so whatever is kept must be copied out
        // within this turn of the loop.
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph glyph;
        glyph.code = code;
        glyph.xOffset = slot->bitmap_left;
        // `bitmap_top` counts up from the baseline, yOffset down from the top of the line: base 20
        // and top 15 give 5. A glyph rising above the ascender gets a negative offset.
        glyph.yOffset = base_ - slot->bitmap_top;
        glyph.xAdvance = pixels(slot->advance.x);
        // A blank such as the space has an empty bitmap; it is still kept, for its advance.
        glyph.picture = Picture(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (int y = 0; y < glyph.picture.height; ++y) {
            for (int x = 0; x < glyph.picture.width; ++x) {
                std::uint8_t* p = glyph.picture.at(x, y);
                p[0] = p[1] = p[2] = 255;
                // Rows lie `pitch` bytes apart, which can be more than the width.
                p[3] = bitmap.buffer[static_cast<std::ptrdiff_t>(y) * bitmap.pitch + x];
            }
        }
        glyphs_.push_back(std::move(glyph));
        indices[code] = index;
    }
    if (FT_HAS_KERNING(ft.face)) {
        // Order matters in a pair (A then V is not V then A), so n baked characters cost n * n
        // lookups. Missing characters are not in `indices` and get no pairs.
        for (const auto& [first, left] : indices) {
            for (const auto& [second, right] : indices) {
                FT_Vector delta;
                if (FT_Get_Kerning(ft.face, left, right, FT_KERNING_DEFAULT, &delta) != 0) continue;
                const int amount = pixels(delta.x);
                // Pairs that round to zero are left out: -20/64 vanishes, -40/64 becomes -1.
                if (amount != 0) kernings_.push_back({first, second, amount});
            }
        }
    }
}

std::string FontBaker::regionName(char32_t code) const {
    return face_ + "_" + std::to_string(static_cast<std::uint32_t>(code));
}

std::string FontBaker::xml(const std::vector<AtlasBuilder::Region>& regions, int pageWidth, int pageHeight,
                           const std::string& pageFile) const {
    // Points into `regions`, which outlives the call.
    std::map<std::string, const AtlasBuilder::Region*> byName;
    for (const auto& r : regions) byName[r.name] = &r;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n";
    out << "  <info face=\"" << face_ << "\" size=\"" << size_
        << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
           "padding=\"0,0,0,0\" spacing=\"1,1\"/>\n";
    out << "  <common lineHeight=\"" << lineHeight_ << "\" base=\"" << base_ << "\" scaleW=\"" << pageWidth
        << "\" scaleH=\"" << pageHeight << "\" pages=\"1\" packed=\"0\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << pageFile << "\"/>\n  </pages>\n";
    out << "  <chars count=\"" << glyphs_.size() << "\">\n";
    for (const auto& g : glyphs_) {
        // A glyph with no region of its name is written at 0, 0.
        int x = 0;
        int y = 0;
        const auto found = byName.find(regionName(g.code));
        if (found != byName.end()) {
            x = found->second->x;
            y = found->second->y;
        }
        out << "    <char id=\"" << static_cast<std::uint32_t>(g.code) << "\" x=\"" << x << "\" y=\"" << y
            << "\" width=\"" << g.picture.width << "\" height=\"" << g.picture.height << "\" xoffset=\"" << g.xOffset
            << "\" yoffset=\"" << g.yOffset << "\" xadvance=\"" << g.xAdvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    out << "  </chars>\n  <kernings count=\"" << kernings_.size() << "\">\n";
    for (const auto& k : kernings_) {
        out << "    <kerning first=\"" << static_cast<std::uint32_t>(k.first) << "\" second=\""
            << static_cast<std::uint32_t>(k.second) << "\" amount=\"" << k.amount << "\"/>\n";
    }
    out << "  </kernings>\n</font>\n";
    return out.str();
}

}  // namespace tools

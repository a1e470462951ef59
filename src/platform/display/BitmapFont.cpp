#include "platform/display/BitmapFont.hpp"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <span>

#include "platform/containers/ScratchVector.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/QuadBatch.hpp"
#include "platform/geom/Bounds.hpp"
#include "platform/runtime/Utf8.hpp"

namespace platform::display {

namespace {

// Code points of UTF-8 text; a malformed byte gives U+FFFD.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = platform::runtime::Utf8::decodeAt(text, i);
        out.push_back(code);
        i += length;
    }
}

double validSize(double size) {
    if (size > 0) return size;
    return size < 0 ? -size : 16;  // a zero size would divide by zero in the layout
}

struct Location {
    const BitmapFont::Glyph* glyph;
    char32_t code;
    double x;
    double y;
};

}  // namespace

BitmapFont::BitmapFont(std::string name, double size, double lineHeight, double baseline)
    : name_(std::move(name)), size_(validSize(size)), lineHeight_(lineHeight), baseline_(baseline) {}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the declared signature; each glyph shares it
std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture, std::string_view xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) throw TextureError(std::string("Invalid bitmap font XML: ") + parsed.description());
    const pugi::xml_node root = doc.child("font");
    if (!root) throw TextureError("Invalid bitmap font XML: no <font> element");
    const double scale = texture && texture->scale() > 0 ? texture->scale() : 1;
    const pugi::xml_node info = root.child("info");
    const pugi::xml_node common = root.child("common");
    auto font = std::make_shared<BitmapFont>(
        info.attribute("face").as_string("unknown"), info.attribute("size").as_double(0) / scale,
        common.attribute("lineHeight").as_double(0) / scale, common.attribute("base").as_double(0) / scale);
    for (const pugi::xml_node c : root.child("chars").children("char")) {
        Glyph glyph;
        const double w = c.attribute("width").as_double(0) / scale;
        const double h = c.attribute("height").as_double(0) / scale;
        if (texture && w > 0 && h > 0) {
            glyph.texture = Texture::fromTexture(texture, geom::Rectangle{c.attribute("x").as_double(0) / scale,
                                                                          c.attribute("y").as_double(0) / scale, w, h});
        }
        glyph.xOffset = c.attribute("xoffset").as_double(0) / scale;
        glyph.yOffset = c.attribute("yoffset").as_double(0) / scale;
        glyph.xAdvance = c.attribute("xadvance").as_double(0) / scale;
        font->addGlyph(static_cast<char32_t>(c.attribute("id").as_uint(0)), std::move(glyph));
    }
    for (const pugi::xml_node k : root.child("kernings").children("kerning")) {
        font->addKerning(static_cast<char32_t>(k.attribute("first").as_uint(0)),
                         static_cast<char32_t>(k.attribute("second").as_uint(0)),
                         k.attribute("amount").as_double(0) / scale);
    }
    return font;
}

void BitmapFont::addGlyph(char32_t code, Glyph glyph) {
    glyphs_[code] = std::make_shared<Glyph>(std::move(glyph));
}

void BitmapFont::setGlyph(char32_t code, std::shared_ptr<Glyph> glyph) {
    if (glyph)
        glyphs_[code] = std::move(glyph);
    else
        glyphs_.erase(code);
}

void BitmapFont::addKerning(char32_t first, char32_t second, double amount) {
    const auto it = glyphs_.find(second);
    if (it != glyphs_.end()) it->second->kernings[first] = amount;
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : it->second.get();
}

std::shared_ptr<BitmapFont::Glyph> BitmapFont::sharedGlyph(char32_t code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : it->second;
}

void BitmapFont::layout(std::vector<GlyphLocation>& out, double width, double height, std::string_view text,
                        double fontSize, HAlign hAlign, VAlign vAlign, bool autoScale, bool kerning) const {
    out.clear();
    if (text.empty()) return;
    if (fontSize < 0) fontSize = -fontSize * size_;
    if (!(fontSize > 0) || !std::isfinite(fontSize)) return;
    // Scratch vectors: a text laid out again every frame or on every change allocates nothing once warm.
    containers::ScratchVector<char32_t> codesRoom;
    decodeUtf8(text, *codesRoom);
    const std::vector<char32_t>& codes = *codesRoom;
    const std::size_t n = codes.size();

    containers::ScratchVector<Location> placedRoom;       // the finished lines, one after the other
    containers::ScratchVector<std::size_t> lineEndsRoom;  // where each finished line ends in placed
    containers::ScratchVector<Location> lineRoom;         // the line being filled
    std::vector<Location>& placed = *placedRoom;
    std::vector<std::size_t>& lineEnds = *lineEndsRoom;
    std::vector<Location>& line = *lineRoom;
    const auto finishLine = [&] {
        placed.insert(placed.end(), line.begin(), line.end());
        lineEnds.push_back(placed.size());
    };
    double scale = 1;
    double boxW = 0;
    double boxH = 0;
    double lineTop = 0;

    // One attempt at the current size, in font units; false when the text does not fit. While words may not be
    // broken, a word wider than the box does not fit either.
    bool breakWords = !autoScale;
    const auto attempt = [&]() -> bool {
        placed.clear();
        lineEnds.clear();
        line.clear();
        lineTop = 0;
        scale = fontSize / size_;
        boxW = width / scale;
        boxH = height / scale;
        if (lineHeight_ > boxH) return false;
        double pen = 0;
        std::ptrdiff_t breakIndex = -1;
        std::size_t breakLocation = 0;
        char32_t previous = 0;
        bool hasPrevious = false;
        const auto endLine = [&](bool atBreak) -> bool {
            if (atBreak && !line.empty()) line.pop_back();  // the space the line broke at
            finishLine();
            if (lineTop + 2 * lineHeight_ > boxH) return false;
            line.clear();
            pen = 0;
            lineTop += lineHeight_;
            breakIndex = -1;
            hasPrevious = false;
            return true;
        };
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t code = codes[i];
            if (code == U'\n') {
                if (i + 1 == n) break;  // a final line feed adds no line
                if (!endLine(false)) return false;
                continue;
            }
            const Glyph* g = glyph(code);
            if (g == nullptr) continue;
            if (code == U' ') {
                breakIndex = static_cast<std::ptrdiff_t>(i);
                breakLocation = line.size();
            }
            if (kerning && hasPrevious) pen += g->kerning(previous);
            line.push_back({g, code, pen + g->xOffset, lineTop + g->yOffset});
            pen += g->xAdvance;
            previous = code;
            hasPrevious = true;
            if (line.back().x + g->width() <= boxW) continue;
            // Overflow: break at the last space, or before this glyph when there is none.
            bool atBreak = false;
            if (breakIndex < 0) {
                if (!breakWords) return false;
                line.pop_back();
                --i;  // this glyph starts the next line
            } else {
                line.resize(breakLocation + 1);
                i = static_cast<std::size_t>(breakIndex);
                atBreak = true;
            }
            if (line.empty()) return false;  // one glyph wider than the box
            if (!endLine(atBreak)) return false;
        }
        finishLine();
        return true;
    };

    if (!attempt() && autoScale) {
        // The sizes tried are one unit apart, from the given one down to the first at 3 or below. A text that
        // fits at one size fits at every smaller one, so the first that fits is found by bisection over the steps.
        // Above 2^52 a step of one is lost in rounding; no such size fits a box anyway, so the search starts there.
        // A size that keeps every word whole is looked for first; only when none does may words break.
        const double start = std::min(fontSize, 0x1p52);
        const auto fitsAt = [&](double step) {
            fontSize = start - step;
            return attempt();
        };
        const double last = std::ceil(start - 3);
        // The given size has failed already.
        const auto search = [&]() -> bool {
            if (!(start > 3) || !fitsAt(last)) return false;
            double tooLarge = 0;
            double fitting = last;
            while (fitting - tooLarge > 1) {
                const double middle = std::floor(tooLarge + (fitting - tooLarge) / 2);
                if (fitsAt(middle)) {
                    fitting = middle;
                } else {
                    tooLarge = middle;
                }
            }
            if (fontSize != start - fitting) (void)fitsAt(fitting);  // leave the layout of the answer
            return true;
        };
        if (!search()) {
            breakWords = true;
            if (!fitsAt(0)) (void)search();
        }
    }

    const double blockBottom = lineTop + lineHeight_;
    double vOffset = 0;
    if (vAlign == VAlign::Bottom) vOffset = std::trunc(boxH - blockBottom);
    if (vAlign == VAlign::Center) vOffset = std::trunc((boxH - blockBottom) / 2);

    std::size_t lineStart = 0;
    for (const std::size_t lineEnd : lineEnds) {
        const std::span<const Location> l(placed.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        if (l.empty()) continue;
        const Location& last = l.back();
        const double lineWidth = last.x - last.glyph->xOffset + last.glyph->xAdvance;
        double hOffset = 0;
        if (hAlign == HAlign::Right) hOffset = std::trunc(boxW - lineWidth);
        if (hAlign == HAlign::Center) hOffset = std::trunc((boxW - lineWidth) / 2);
        for (const Location& loc : l) {
            if (loc.glyph->width() <= 0 || loc.glyph->height() <= 0) continue;
            out.push_back({loc.glyph, loc.code, scale * (loc.x + hOffset), scale * (loc.y + vOffset), scale});
        }
    }
}

geom::Rectangle BitmapFont::fillQuadBatch(QuadBatch& batch, double width, double height, std::string_view text,
                                          double fontSize, std::uint32_t color, HAlign hAlign, VAlign vAlign,
                                          bool autoScale, bool kerning) const {
    batch.reset();
    layout(locations_, width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    std::shared_ptr<Image> image;  // re-pointed to each glyph
    geom::Bounds box;
    for (const GlyphLocation& loc : locations_) {
        if (!image)
            image = std::make_shared<Image>(loc.glyph->texture);
        else
            image->setTexture(loc.glyph->texture);
        image->readjustSize();
        image->x = loc.x;
        image->y = loc.y;
        image->setScale(loc.scale);
        image->setColor(color);
        batch.addImage(*image);
        box.add(image->getBounds(nullptr));
    }
    return box.rect();
}

}  // namespace platform::display

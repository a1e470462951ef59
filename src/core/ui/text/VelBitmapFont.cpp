/*
 * Reads a font description into glyph records and turns text into placed images. Each glyph is
 * held twice, in chars_ for lookups here and in font_ for the layout, and both refer to the same
 * record. Every drawing method first calls arrangeChars, which overwrites the shared buffers
 * placed_ and locations_, and then walks locations_ to make or reuse images. Because of these
 * buffers one font can serve only one layout at a time, and a result has to be used up before the
 * next call.
 */
#include "core/ui/text/VelBitmapFont.hpp"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/common/Logger.hpp"
#include "platform/display/Image.hpp"
#include "platform/runtime/Utf8.hpp"

namespace core::ui::text {

namespace {

using platform::display::HAlign;
using platform::display::VAlign;

HAlign hAlignOf(std::string_view name) {
    if (name == "center") return HAlign::Center;
    if (name == "right") return HAlign::Right;
    return HAlign::Left;
}

VAlign vAlignOf(std::string_view name) {
    if (name == "center") return VAlign::Center;
    if (name == "bottom") return VAlign::Bottom;
    return VAlign::Top;
}

// Serves as size, line height and baseline alike until a description supplies real values.
constexpr double kDefaultMetric = 14;

}  // namespace

// font_ is created before any parsing, so the accessors that dereference it also work when the
// description is empty or unreadable.
VelBitmapFont::VelBitmapFont(std::shared_ptr<platform::display::TextureAtlas> atlas, std::string_view fontXml)
    : atlas_(std::move(atlas)),
      font_(
          std::make_shared<platform::display::BitmapFont>("unknown", kDefaultMetric, kDefaultMetric, kDefaultMetric)) {
    if (!fontXml.empty()) parse(fontXml);
}

// The order matters: the name comes first because the atlas keys use it, then the new font_, which
// has to exist before glyphs are registered in it, and the kernings last.
void VelBitmapFont::parse(std::string_view fontXml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(fontXml.data(), fontXml.size())) {
        common::Logger::log("VelBitmapFont: the font description does not parse");
        // Leaving here keeps the default font_ and name_, so the object stays usable, only without
        // glyphs.
        return;
    }
    // With its default options pugixml drops the XML declaration and comments, so the first child
    // is the root element. Missing nodes and attributes give empty handles, and the defaults
    // passed below then apply.
    const pugi::xml_node root = doc.first_child();
    const pugi::xml_node info = root.child("info");
    const pugi::xml_node common = root.child("common");
    name_ = info.attribute("face").as_string("unknown");
    double size = info.attribute("size").as_double(0);
    if (size <= 0) {
        common::Logger::log("Warning: invalid font size in '" + name_ + "' font.");
        // A missing or zero size becomes 16, and a negative one loses its sign, so -32 is read as
        // 32.
        size = size == 0 ? 16 : -size;
    }
    font_ = std::make_shared<platform::display::BitmapFont>(name_, size, common.attribute("lineHeight").as_double(0),
                                                            common.attribute("base").as_double(0));
    if (std::string_view(info.attribute("smooth").as_string()) == "0")
        smoothing_ = platform::display::TextureSmoothing::None;
    for (const pugi::xml_node c : root.child("chars").children("char")) {
        const int id = c.attribute("id").as_int(0);
        std::shared_ptr<platform::display::Texture> texture;
        // Face "Foo" and id 65 look up "Foo_65"; without an atlas the glyph keeps its metrics but
        // has no texture.
        if (atlas_) texture = atlas_->getTexture(name_ + "_" + std::to_string(id));
        addChar(id, std::make_shared<VelBitmapChar>(id, std::move(texture), c.attribute("xoffset").as_double(0),
                                                    c.attribute("yoffset").as_double(0),
                                                    c.attribute("xadvance").as_double(0)));
    }
    // Runs after all glyphs are in, because the amount is stored on the second glyph of the pair;
    // pairs whose second glyph is unknown are dropped.
    for (const pugi::xml_node k : root.child("kernings").children("kerning")) {
        if (auto second = getChar(k.attribute("second").as_int(0)))
            second->addKerning(k.attribute("first").as_int(0), k.attribute("amount").as_double(0));
    }
}

std::shared_ptr<VelBitmapChar> VelBitmapFont::getChar(int charID) const {
    const auto it = chars_.find(charID);
    return it == chars_.end() ? nullptr : it->second;
}

void VelBitmapFont::addChar(int charID, std::shared_ptr<VelBitmapChar> glyph) {
    if (!glyph) return;
    // Registers the record in font_ before the pointer is moved into chars_, since glyph is empty
    // after the move. An id that is already present is replaced in both places.
    font_->setGlyph(static_cast<char32_t>(charID), glyph->glyph());
    chars_[charID] = std::move(glyph);
}

// Copies the layout's placements into locations_ and pairs each with its VelBitmapChar. The lookup
// by code relies on glyphs having come in through addChar, which fills both font_ and chars_.
const std::vector<VelCharLocation>& VelBitmapFont::arrangeChars(double width, double height, std::string_view text,
                                                                double fontSize, std::string_view hAlign,
                                                                std::string_view vAlign, bool autoScale, bool kerning) {
    traceMissingGlyphs(text);
    font_->layout(placed_, width, height, text, fontSize, hAlignOf(hAlign), vAlignOf(vAlign), autoScale, kerning);
    locations_.resize(placed_.size());
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        VelCharLocation& loc = locations_[i];
        loc.charRef = getChar(static_cast<int>(placed_[i].code));
        loc.x = placed_[i].x;
        loc.y = placed_[i].y;
        loc.scale = placed_[i].scale;
    }
    return locations_;
}

void VelBitmapFont::traceMissingGlyphs(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = platform::runtime::Utf8::decodeAt(text, i);
        i += length;
        // The insert comes last so that only codes without a glyph enter the set; it reports false
        // for a code logged before, which keeps a text redrawn many times from filling the log.
        if (code == U'\n' || font_->glyph(code) != nullptr || !tracedMissing_.insert(code).second) continue;
        common::Logger::log("VelBitmapFont: no glyph for char code " +
                            std::to_string(static_cast<std::uint32_t>(code)) + " in font " + name_ + "; it is skipped");
    }
}

void VelBitmapFont::checkLimit() const {
    // Counts placed glyphs, not bytes of text, so it has to follow arrangeChars. Exactly 8192
    // glyphs still pass.
    if (locations_.size() > MAX_GLYPHS) throw std::invalid_argument(std::string(LIMIT_MESSAGE));
}

std::shared_ptr<platform::display::Sprite> VelBitmapFont::createSprite(double width, double height,
                                                                       std::string_view text, double fontSize,
                                                                       std::uint32_t color, std::string_view hAlign,
                                                                       std::string_view vAlign, bool autoScale,
                                                                       bool kerning) {
    auto sprite = std::make_shared<platform::display::Sprite>();
    for (const VelCharLocation& loc : arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning)) {
        auto image = loc.charRef->createImage();
        image->x = loc.x;
        image->y = loc.y;
        image->setScale(loc.scale);
        // The mask keeps the RGB part only, so 0xFF336699 tints with 0x336699.
        image->setTint(color & 0xFFFFFFu);
        sprite->addChild(image);
    }
    // A text that places no glyphs gives an empty sprite, not null.
    return sprite;
}

void VelBitmapFont::fillQuadBatch(platform::display::QuadBatch& quadBatch, double width, double height,
                                  std::string_view text, double fontSize, std::uint32_t color, std::string_view hAlign,
                                  std::string_view vAlign, bool autoScale, bool kerning) {
    (void)arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    // Checked before the loop so that a text over the limit leaves the batch as it was.
    checkLimit();
    std::shared_ptr<platform::display::Image> shared;
    for (const VelCharLocation& loc : locations_) {
        if (!shared) {
            shared = std::make_shared<platform::display::Image>(loc.charRef->texture());
        } else {
            shared->setTexture(loc.charRef->texture());
        }
        // The one image passes from glyph to glyph, so its size has to be fitted to each new
        // texture before position and scale are set.
        shared->readjustSize();
        shared->smoothing = smoothing_;
        shared->x = loc.x;
        shared->y = loc.y;
        shared->setScale(loc.scale);
        shared->setTint(color & 0xFFFFFFu);
        quadBatch.addImage(*shared);
    }
}

void VelBitmapFont::fillWithImage(platform::display::DisplayObjectContainer& container, double width, double height,
                                  std::string_view text, double fontSize, std::uint32_t color, std::string_view hAlign,
                                  std::string_view vAlign, bool autoScale, bool kerning) {
    // An empty spare list makes the other overload create a new image for every glyph.
    std::vector<std::shared_ptr<platform::display::Image>> none;
    fillWithImage(container, none, width, height, text, fontSize, color, hAlign, vAlign, autoScale, kerning);
}

void VelBitmapFont::fillWithImage(platform::display::DisplayObjectContainer& container,
                                  std::vector<std::shared_ptr<platform::display::Image>>& spare, double width,
                                  double height, std::string_view text, double fontSize, std::uint32_t color,
                                  std::string_view hAlign, std::string_view vAlign, bool autoScale, bool kerning) {
    (void)arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    // Throws before any image is taken, so spare and container are both unchanged on failure.
    checkLimit();
    for (const VelCharLocation& loc : locations_) {
        std::shared_ptr<platform::display::Image> image;
        // With five spares and three textured glyphs, three images are reused and two stay in
        // spare for the caller; once spare runs out, new images are made.
        if (!spare.empty() && loc.charRef->texture()) {
            image = std::move(spare.back());
            spare.pop_back();
            image->setTexture(loc.charRef->texture());
            image->readjustSize();
        } else {
            image = loc.charRef->createImage();
        }
        // Set on reused and new images alike, and independent of smoothing_.
        image->smoothing = platform::display::TextureSmoothing::Trilinear;
        image->x = loc.x;
        image->y = loc.y;
        image->setScale(loc.scale);
        image->setTint(color & 0xFFFFFFu);
        container.addChild(image);
    }
}

void VelBitmapFont::fillWithImageDifferentColors(platform::display::DisplayObjectContainer& container, double width,
                                                 double height, const std::vector<std::string>& texts,
                                                 const std::vector<std::uint32_t>& colors, double fontSize,
                                                 std::string_view hAlign, std::string_view vAlign, bool autoScale,
                                                 bool kerning) {
    // The joining spaces let the layout treat the texts as one; they are left out of the counts
    // below, as is other white space.
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += texts[i];
    }
    (void)arrangeChars(width, height, joined, fontSize, hAlign, vAlign, autoScale, kerning);
    checkLimit();
    std::size_t glyph = 0;
    // The glyph index carries on from run to run: "ab c" and "d" are laid out as "ab c d", the
    // first colour takes three glyphs and the second takes one. An empty text takes no glyphs but
    // still uses up its colour.
    for (std::size_t run = 0; run < texts.size() && glyph < locations_.size(); ++run) {
        std::size_t count = 0;
        const std::string& part = texts[run];
        for (std::size_t i = 0; i < part.size();) {
            const auto [code, length] = platform::runtime::Utf8::decodeAt(part, i);
            i += length;
            if (code != U' ' && code != U'\t' && code != U'\n' && code != U'\r' && code != U'\f' && code != U'\v')
                ++count;
        }
        // Runs beyond the end of the colour list are drawn white.
        const std::uint32_t color = run < colors.size() ? colors[run] & 0xFFFFFFu : 0xFFFFFFu;
        // The second bound stops the run when the layout placed fewer glyphs than the texts have
        // counted characters.
        for (std::size_t k = 0; k < count && glyph < locations_.size(); ++k, ++glyph) {
            const VelCharLocation& loc = locations_[glyph];
            auto image = loc.charRef->createImage();
            image->x = loc.x;
            image->y = loc.y;
            image->setScale(loc.scale);
            image->setTint(color);
            container.addChild(image);
        }
    }
}

std::string VelBitmapFont::smoothing() const {
    return std::string(platform::display::smoothingName(smoothing_));
}

// Of the drawing methods only fillQuadBatch reads this value, so a change shows in batches filled
// afterwards.
void VelBitmapFont::setSmoothing(std::string_view value) {
    smoothing_ = platform::display::smoothingFromName(value);
}

}  // namespace core::ui::text

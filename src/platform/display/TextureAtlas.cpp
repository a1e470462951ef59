/*
 * Turns atlas XML into a name-ordered map of sub-textures cut from one shared base texture, and
 * answers lookups from that map. The XML constructor converts each region from pixels to points
 * and passes it to addRegion, which builds the sub-texture at once, so lookups only hand out
 * stored shared pointers. dispose empties the map, and from then on addRegion stores nothing.
 */
#include "platform/display/TextureAtlas.hpp"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

namespace platform::display {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal. An empty prefix matches every name.
    return text.substr(0, prefix.size()) == prefix;
}

// A missing attribute counts as 0, but one that is present must be a finite number from end to
// end: "12px", "" and "inf" all throw. Outer spaces and one leading plus are stripped first
// because from_chars accepts neither.
double number(const pugi::xml_node& node, const char* name, const std::string& region) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return 0;
    std::string_view text = attribute.value();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = std::nan("");
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw TextureError("atlas region \"" + region + "\": " + name + " is not a number: \"" + attribute.value() +
                           "\"");
    return value;
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (!texture_) throw TextureError("texture atlas without a texture");
}

// Delegating first rejects a null texture before its scale is read below.
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml) : TextureAtlas(std::move(texture)) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) throw TextureError(std::string("atlas XML does not parse: ") + parsed.description());
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) throw TextureError("atlas XML has no TextureAtlas element");
    // A scale of zero or less is taken as 1, which keeps the divisions valid. At scale 2 a region
    // 200 pixels wide becomes 100 points.
    const double scale = texture_->scale() > 0 ? texture_->scale() : 1;
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        const std::string name = sub.attribute("name").value();
        if (name.empty()) throw TextureError("atlas region without a name");
        const geom::Rectangle region{number(sub, "x", name) / scale, number(sub, "y", name) / scale,
                                     number(sub, "width", name) / scale, number(sub, "height", name) / scale};
        if (region.width < 0 || region.height < 0)
            throw TextureError("atlas region \"" + name + "\" has a negative size");
        std::optional<geom::Rectangle> frame;
        const double frameWidth = number(sub, "frameWidth", name);
        const double frameHeight = number(sub, "frameHeight", name);
        // Trim offsets are read only when both frame sizes are positive; otherwise the region
        // counts as untrimmed and frameX and frameY are ignored, even if malformed.
        if (frameWidth > 0 && frameHeight > 0)
            frame = geom::Rectangle{number(sub, "frameX", name) / scale, number(sub, "frameY", name) / scale,
                                    frameWidth / scale, frameHeight / scale};
        const bool rotated = sub.attribute("rotated").as_bool(false);
        addRegion(name, region, frame, rotated);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.texture;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names sharing a prefix are adjacent in the ordered map, so the walk can stop at the first
    // mismatch. Order goes by character, not by number: "run_10" comes before "run_2".
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && startsWith(it->first, prefix); ++it)
        out.push_back(it->second.texture);
    return out;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && startsWith(it->first, prefix); ++it)
        out.push_back(it->first);
    return out;
}

std::optional<geom::Rectangle> TextureAtlas::getRegion(std::string_view name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second.region;
}

// nullopt means either an unknown name or an untrimmed region; getRegion tells the two apart.
std::optional<geom::Rectangle> TextureAtlas::getFrame(std::string_view name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second.frame;
}

bool TextureAtlas::getRotation(std::string_view name) const {
    const auto it = entries_.find(name);
    return it != entries_.end() && it->second.rotated;
}

void TextureAtlas::addRegion(const std::string& name, const geom::Rectangle& region,
                             std::optional<geom::Rectangle> frame, bool rotated) {
    if (!texture_ || texture_->base() == nullptr) return;  // disposed
    // Built before the map is touched, so an exception here leaves an earlier entry of the same
    // name in place.
    Entry entry{region, frame, rotated, Texture::fromTexture(texture_, region, frame, rotated)};
    // A repeated name replaces the entry, while textures already handed out under it live on with
    // their holders.
    entries_.insert_or_assign(name, std::move(entry));
}

void TextureAtlas::removeRegion(std::string_view name) {
    const auto it = entries_.find(name);
    if (it != entries_.end()) entries_.erase(it);
}

// The base texture is shared, so its other holders see it disposed too.
void TextureAtlas::dispose() {
    if (texture_) texture_->dispose();
    entries_.clear();
}

}  // namespace platform::display

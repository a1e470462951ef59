/*
 * Keeps skeleton data and texture atlases in two maps by name and combines them into armatures on
 * request. buildArmature looks in both maps under one library name, so data and its atlas have to
 * be registered under the same name first. parseTextureAtlas does not touch the maps; its result
 * still has to go through addTextureAtlas. Both report failure as a null pointer with a message,
 * and the first fault ends the work.
 */
#include "platform/skeleton/ArmatureFactory.hpp"

#include <cmath>

#include "platform/display/Image.hpp"

namespace platform::skeleton {

namespace {
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
}  // namespace

// Null data is ignored and leaves an entry of that name in place; otherwise the new data replaces
// it. Armatures built earlier hold their own share of the old data.
void ArmatureFactory::addSkeletonData(std::string name, std::shared_ptr<const SkeletonData> data) {
    if (data) data_[std::move(name)] = std::move(data);
}

void ArmatureFactory::removeSkeletonData(std::string_view name) {
    if (auto it = data_.find(name); it != data_.end()) data_.erase(it);
}

std::shared_ptr<const SkeletonData> ArmatureFactory::getSkeletonData(std::string_view name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : it->second;
}

void ArmatureFactory::addTextureAtlas(std::string name, std::shared_ptr<display::TextureAtlas> atlas) {
    if (atlas) atlases_[std::move(name)] = std::move(atlas);
}

void ArmatureFactory::removeTextureAtlas(std::string_view name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) atlases_.erase(it);
}

std::shared_ptr<display::TextureAtlas> ArmatureFactory::getTextureAtlas(std::string_view name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

ArmatureBuildResult ArmatureFactory::buildArmature(std::string_view armatureName, std::string_view libraryName) const {
    const auto data = getSkeletonData(libraryName);
    if (!data) return {nullptr, "no skeleton data " + inQuotes(libraryName)};
    const ArmatureData* armature = data->armature(armatureName);
    if (armature == nullptr)
        return {nullptr, "library " + inQuotes(libraryName) + " has no armature " + inQuotes(armatureName)};
    const auto atlas = getTextureAtlas(libraryName);

    // One list per slot, at the slot's own index; a slot without pictures keeps an empty list.
    std::vector<std::vector<Armature::SlotDisplay>> displays(armature->slots.size());
    for (std::size_t s = 0; s < armature->slots.size(); ++s) {
        const SlotData& slot = armature->slots[s];
        for (const DisplayData& d : slot.displays) {
            // Tested only once a picture is needed, so an armature whose slots have no displays
            // builds without an atlas.
            if (!atlas) {
                return {nullptr, "armature " + inQuotes(armatureName) + ": slot " + inQuotes(slot.name) +
                                     ": no texture atlas " + inQuotes(libraryName)};
            }
            auto texture = atlas->getTexture(d.image);
            if (!texture) {
                return {nullptr, "armature " + inQuotes(armatureName) + ": slot " + inQuotes(slot.name) +
                                     ": no texture " + inQuotes(d.image) + " in the atlas of " + inQuotes(libraryName)};
            }
            // Each axis falls back on its own: for a 64 by 32 texture with only pivotX given as
            // 10, the pivot is (10, 16).
            const geom::Point pivot{d.pivotX.value_or(texture->width() / 2), d.pivotY.value_or(texture->height() / 2)};
            displays[s].push_back(Armature::SlotDisplay{std::make_shared<display::Image>(texture), d.transform, pivot});
        }
    }
    // The armature data lives inside the library, so the shared pointer goes along with the
    // reference to keep it alive.
    return {std::make_shared<Armature>(data, *armature, std::move(displays)), {}};
}

AtlasParseResult ArmatureFactory::parseTextureAtlas(std::shared_ptr<display::Texture> texture,
                                                    const nlohmann::json& description) {
    if (!texture) return {nullptr, "texture atlas: no texture"};
    if (!description.is_object()) return {nullptr, "texture atlas: the description is not a JSON object"};
    auto list = description.find("SubTexture");
    if (list == description.end() || !list->is_array()) return {nullptr, "texture atlas: missing \"SubTexture\" list"};
    // Must be read before the texture is moved into the atlas. Region numbers are divided by it:
    // an x of 100 on a texture of scale 2 becomes 50. A scale that is not positive counts as 1.
    const double scale = texture->scale() > 0 ? texture->scale() : 1;
    auto atlas = std::make_shared<display::TextureAtlas>(std::move(texture));
    for (const auto& region : *list) {
        const auto name = region.is_object() ? region.find("name") : region.end();
        if (name == region.end() || !name->is_string() || name->get<std::string>().empty()) {
            return {nullptr, "texture atlas: a region without a name"};
        }
        const std::string regionName = name->get<std::string>();
        // Clears ok on a missing or non-numeric field and never sets it back, so one test after
        // several calls covers them all.
        auto value = [&](const char* key, bool& ok) {
            auto it = region.find(key);
            if (it == region.end() || !it->is_number()) {
                ok = false;
                return 0.0;
            }
            return it->get<double>() / scale;
        };
        bool ok = true;
        const geom::Rectangle rect{value("x", ok), value("y", ok), value("width", ok), value("height", ok)};
        if (!ok) return {nullptr, "texture atlas: region " + inQuotes(regionName) + " lacks x, y, width or height"};
        // The negated comparisons also catch NaN; a size of zero passes.
        if (!(rect.width >= 0) || !(rect.height >= 0) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
            return {nullptr, "texture atlas: region " + inQuotes(regionName) + " has a negative or non-finite size"};
        std::optional<geom::Rectangle> frame;
        // frameWidth decides whether there is a frame; once it is present, the other three fields
        // are required too.
        if (region.contains("frameWidth")) {
            bool frameOk = true;
            frame = geom::Rectangle{value("frameX", frameOk), value("frameY", frameOk), value("frameWidth", frameOk),
                                    value("frameHeight", frameOk)};
            if (!frameOk)
                return {nullptr, "texture atlas: region " + inQuotes(regionName) + " has an incomplete frame"};
        }
        const auto rotated = region.find("rotated");
        try {
            // Only a JSON true turns rotation on; a missing field or another type counts as false.
            atlas->addRegion(regionName, rect, frame,
                             rotated != region.end() && rotated->is_boolean() && rotated->get<bool>());
        } catch (const display::TextureError& e) {
            return {nullptr, "texture atlas: region " + inQuotes(regionName) + ": " + e.what()};
        }
    }
    return {atlas, {}};
}

}  // namespace platform::skeleton

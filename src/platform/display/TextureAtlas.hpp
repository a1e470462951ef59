// A texture atlas: named regions of one texture, from the XML description the atlas packer writes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Texture.hpp"

namespace platform::display {

/// Holds its base texture; the sub-textures it hands out share ownership of it.
/// XML: <TextureAtlas imagePath="..."><SubTexture name x y width height [frameX frameY frameWidth frameHeight]
/// [rotated="true"]/>...</TextureAtlas>; values in pixels of the base texture, divided by its scale.
class TextureAtlas {
public:
    /// Throws TextureError on XML that does not parse or a region without a name.
    TextureAtlas(std::shared_ptr<Texture> texture, std::string_view xml);
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    /// The sub-texture, or null when the name is unknown.
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view name) const;
    /// Every texture whose name starts with the prefix, ordered by name.
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    /// Names that start with the prefix, ordered by name.
    [[nodiscard]] std::vector<std::string> getNames(std::string_view prefix = {}) const;
    [[nodiscard]] std::optional<geom::Rectangle> getRegion(std::string_view name) const;
    [[nodiscard]] std::optional<geom::Rectangle> getFrame(std::string_view name) const;
    [[nodiscard]] bool getRotation(std::string_view name) const;

    void addRegion(const std::string& name, const geom::Rectangle& region,
                   std::optional<geom::Rectangle> frame = std::nullopt, bool rotated = false);
    void removeRegion(std::string_view name);

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Disposes the base texture; the atlas hands out nothing afterwards.
    void dispose();

private:
    struct Entry {
        geom::Rectangle region;
        std::optional<geom::Rectangle> frame;
        bool rotated = false;
        std::shared_ptr<Texture> texture;
    };
    std::shared_ptr<Texture> texture_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform::display

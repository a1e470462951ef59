// Builds armatures by name from registered skeleton data and texture atlases.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/display/TextureAtlas.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/skeleton/SkeletonData.hpp"

namespace platform::skeleton {

/// A built armature, or null with the reason.
struct ArmatureBuildResult {
    std::shared_ptr<Armature> armature;
    std::string error;
    explicit operator bool() const { return armature != nullptr; }
};

/// An atlas made from a JSON description, or null with the reason.
struct AtlasParseResult {
    std::shared_ptr<display::TextureAtlas> atlas;
    std::string error;
    explicit operator bool() const { return atlas != nullptr; }
};

/// Shares ownership of the data and atlases registered with it; each armature it builds is the caller's.
class ArmatureFactory {
public:
    void addSkeletonData(std::string name, std::shared_ptr<const SkeletonData> data);
    void removeSkeletonData(std::string_view name);
    [[nodiscard]] std::shared_ptr<const SkeletonData> getSkeletonData(std::string_view name) const;

    void addTextureAtlas(std::string name, std::shared_ptr<display::TextureAtlas> atlas);
    void removeTextureAtlas(std::string_view name);
    [[nodiscard]] std::shared_ptr<display::TextureAtlas> getTextureAtlas(std::string_view name) const;

    /// A new armature from the data and the atlas registered under `libraryName`, stopped in its setup pose.
    /// Fails (no armature, a message) for an unknown library or armature, or an image the atlas lacks.
    [[nodiscard]] ArmatureBuildResult buildArmature(std::string_view armatureName, std::string_view libraryName) const;

    /// An atlas over `texture` from {"imagePath", "name", "SubTexture": [{"name", "x", "y", "width",
    /// "height", optional "frameX", "frameY", "frameWidth", "frameHeight", "rotated"}]}, in texels.
    /// Fails (no atlas, a message) on a missing list, a region without a name or a number, or a negative size.
    [[nodiscard]] static AtlasParseResult parseTextureAtlas(std::shared_ptr<display::Texture> texture,
                                                            const nlohmann::json& description);

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> data_;
    std::map<std::string, std::shared_ptr<display::TextureAtlas>, std::less<>> atlases_;
};

}  // namespace platform::skeleton

// The skeletal-animation libraries: loaded through the resource queue, built into armatures by name.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/assets/fileManager/IResource.hpp"
#include "platform/display/Texture.hpp"
#include "platform/skeleton/Armature.hpp"

namespace core::animation {

/// Every armature it builds is the caller's, and joins the shared clock the manager advances every frame.
class IDragonBonesManager {
public:
    static constexpr std::string_view kQualifiedName = "core.animation::IDragonBonesManager";
    virtual ~IDragonBonesManager() = default;

    virtual void initialize() = 0;
    /// Stops advancing the clock; libraries stay.
    virtual void destroy() = 0;
    /// The resource (path: the library id) that loads and registers the library.
    [[nodiscard]] virtual std::shared_ptr<assets::fileManager::IResource> createLibraryFromUrls(
        const std::string& libraryId, const std::string& pathTextureAtlas, const std::string& pathTextureConfig,
        const std::string& pathConfig) = 0;
    /// Forgets the library and releases its use of the atlas image.
    virtual void removeLibrary(std::string_view libraryId) = 0;
    /// Registers a library whose texture is in and whose descriptions are parsed; the reason when the
    /// runtime rejects them (then nothing is registered), empty on success.
    [[nodiscard]] virtual std::string createAnimation(const std::string& libraryId,
                                                      std::shared_ptr<platform::display::Texture> texture,
                                                      const std::string& textureName, const nlohmann::json& configAtlas,
                                                      const nlohmann::json& configAnimation) = 0;
    /// A new armature on the shared clock, or null when the library or the armature does not exist.
    [[nodiscard]] virtual std::shared_ptr<platform::skeleton::Armature> getMovie(std::string_view libraryId,
                                                                                 std::string_view movieId) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// Takes every armature off the shared clock; armatures built afterwards join it as they are made.
    virtual void clearClock() = 0;
};

}  // namespace core::animation

// The skeletal-animation manager over our skeleton runtime: its factory, the shared clock and the library loader.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/animation/IDragonBonesManager.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/IResourceManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/WorldClock.hpp"

namespace platform::native {
class NativeStage;
}

namespace core::animation {

/// Holds the stage weakly (the runtime owns it) and the managers shared; the factory holds the libraries.
class DragonBonesManager : public IDragonBonesManager, public std::enable_shared_from_this<DragonBonesManager> {
public:
    // The class can hand out shared or weak pointers to itself only once a shared_ptr owns it,
    // which is not yet so while the constructor runs. The stage arrives as a plain pointer but is
    // kept as a weak one, so later uses must lock it and cope with null.
    DragonBonesManager(platform::native::NativeStage* stage,
                       std::shared_ptr<assets::resourceManager::IResourceManager> resourceManager,
                       std::shared_ptr<assets::fileManager::IFileManager> fileManager,
                       std::shared_ptr<assets::textureManager::ITextureManager> textureManager);
    ~DragonBonesManager() override;

    void initialize() override;
    void destroy() override;
    [[nodiscard]] std::shared_ptr<assets::fileManager::IResource> createLibraryFromUrls(
        const std::string& libraryId, const std::string& pathTextureAtlas, const std::string& pathTextureConfig,
        const std::string& pathConfig) override;
    void removeLibrary(std::string_view libraryId) override;
    // LoaderDragoneBones calls this once both descriptions are parsed, with the atlas image path
    // as textureName. The returned text decides how that load ends: empty completes it, anything
    // else is logged and fails it.
    [[nodiscard]] std::string createAnimation(const std::string& libraryId,
                                              std::shared_ptr<platform::display::Texture> texture,
                                              const std::string& textureName, const nlohmann::json& configAtlas,
                                              const nlohmann::json& configAnimation) override;
    [[nodiscard]] std::shared_ptr<platform::skeleton::Armature> getMovie(std::string_view libraryId,
                                                                         std::string_view movieId) override;
    // Only raises a flag; the armatures stay on the clock, unlike with clearClock(), which empties
    // it and leaves the flag alone.
    void pause() override { paused_ = true; }
    void resume() override { paused_ = false; }
    void clearClock() override { clock_->clear(); }

    // The reference points into an object this manager solely owns, so it must not be kept beyond
    // the manager's life.
    [[nodiscard]] platform::skeleton::WorldClock& clock() { return *clock_; }
    [[nodiscard]] const platform::skeleton::ArmatureFactory& factory() const { return factory_; }

private:
    void onEnterFrame();

    std::shared_ptr<assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<assets::resourceManager::IResourceManager> resourceManager_;
    std::shared_ptr<assets::textureManager::ITextureManager> textureManager_;
    std::weak_ptr<platform::native::NativeStage> stage_;
    platform::skeleton::ArmatureFactory factory_;
    // The transparent std::less<> allows lookup by string_view, the type removeLibrary() and
    // getMovie() receive, without building a std::string first.
    std::map<std::string, std::string, std::less<>> dictionaryNameTexture_;
    std::unique_ptr<platform::skeleton::WorldClock> clock_;
    bool paused_ = false;
    bool listening_ = false;
};

}  // namespace core::animation

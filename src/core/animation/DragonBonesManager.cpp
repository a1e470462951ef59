/*
 * Keeps a factory of skeleton libraries and a clock that moves the armatures built from them.
 * initialize() registers a loader with the resource manager and listens to the stage's frames;
 * createLibraryFromUrls() asks for a resource of that loader's kind, and createAnimation() parses
 * a library's data and stores it in the factory. getMovie() builds an armature from a stored
 * library and adds it to the clock, which onEnterFrame() advances unless paused.
 */
#include "core/animation/DragonBonesManager.hpp"

#include "core/animation/LoaderDragoneBones.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/skeleton/SkeletonParser.hpp"

namespace core::animation {

using platform::events::Event;

DragonBonesManager::DragonBonesManager(platform::native::NativeStage* stage,
                                       std::shared_ptr<assets::resourceManager::IResourceManager> resourceManager,
                                       std::shared_ptr<assets::fileManager::IFileManager> fileManager,
                                       std::shared_ptr<assets::textureManager::ITextureManager> textureManager)
    : fileManager_(std::move(fileManager)),
      resourceManager_(std::move(resourceManager)),
      textureManager_(std::move(textureManager)) {
    // Held weakly, so the manager does not keep the stage alive and each use has to lock it first.
    if (stage != nullptr) stage_ = stage->weakRef();
}

DragonBonesManager::~DragonBonesManager() {
    destroy();
}

void DragonBonesManager::initialize() {
    dictionaryNameTexture_.clear();
    factory_ = platform::skeleton::ArmatureFactory();
    const auto stage = stage_.lock();
    // Replaces the old clock, so armatures added before a repeated initialize() are no longer
    // advanced from here.
    clock_ = std::make_unique<platform::skeleton::WorldClock>(stage ? &stage->runtime().clock() : nullptr);
    if (resourceManager_)
        resourceManager_->registeredFactory(
            std::string(LoaderFactoryDragoneBones::ID),
            std::make_shared<LoaderFactoryDragoneBones>(fileManager_, textureManager_, weak_from_this()));
    // listening_ keeps a repeated initialize() from adding a second listener, which would advance
    // the clock twice per frame.
    if (stage && !listening_) {
        stage->addEventListener(
            Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); }, this);
        listening_ = true;
    }
}

void DragonBonesManager::destroy() {
    // The flag lets the destructor call this again after an explicit destroy().
    if (!listening_) return;
    listening_ = false;
    if (const auto stage = stage_.lock()) stage->removeEventListenersOf(this);
}

void DragonBonesManager::onEnterFrame() {
    if (!paused_ && clock_) clock_->advanceTime(-1);
}

std::shared_ptr<assets::fileManager::IResource> DragonBonesManager::createLibraryFromUrls(
    const std::string& libraryId, const std::string& pathTextureAtlas, const std::string& pathTextureConfig,
    const std::string& pathConfig) {
    if (!resourceManager_) return nullptr;
    return resourceManager_->createResource(
        std::string(LoaderFactoryDragoneBones::ID), libraryId,
        {std::any(pathTextureAtlas), std::any(pathTextureConfig), std::any(pathConfig)});
}

void DragonBonesManager::removeLibrary(std::string_view libraryId) {
    // Asked before the two removals, which would make both lookups fail.
    const bool known = factory_.getSkeletonData(libraryId) != nullptr || factory_.getTextureAtlas(libraryId) != nullptr;
    factory_.removeSkeletonData(libraryId);
    factory_.removeTextureAtlas(libraryId);
    // The texture name stays in dictionaryNameTexture_, so without this return a second call for
    // the same id would try to remove the texture again.
    if (!known) return;
    // A texture atlas's image (shared with the atlas's regions) stays; only a library's own image is given back.
    if (auto it = dictionaryNameTexture_.find(libraryId);
        it != dictionaryNameTexture_.end() && textureManager_ && !textureManager_->isTextureAtlas(it->second))
        textureManager_->removeTexture(it->second);
}

// Both parses come before the first store, so bad data leaves the factory and the texture name as
// they were. The result is a message naming the library, or an empty string on success.
std::string DragonBonesManager::createAnimation(const std::string& libraryId,
                                                std::shared_ptr<platform::display::Texture> texture,
                                                const std::string& textureName, const nlohmann::json& configAtlas,
                                                const nlohmann::json& configAnimation) {
    auto skeleton = platform::skeleton::SkeletonParser::fromJson(configAnimation);
    if (!skeleton) return "library " + libraryId + ": " + skeleton.error;
    auto atlas = platform::skeleton::ArmatureFactory::parseTextureAtlas(std::move(texture), configAtlas);
    if (!atlas) return "library " + libraryId + ": " + atlas.error;
    dictionaryNameTexture_[libraryId] = textureName;
    factory_.addSkeletonData(libraryId, skeleton.data);
    factory_.addTextureAtlas(libraryId, atlas.atlas);
    return {};
}

std::shared_ptr<platform::skeleton::Armature> DragonBonesManager::getMovie(std::string_view libraryId,
                                                                           std::string_view movieId) {
    auto built = factory_.buildArmature(movieId, libraryId);
    if (!built) return nullptr;
    // An armature left out of the clock would not be moved by onEnterFrame().
    if (clock_) clock_->add(built.armature);
    return built.armature;
}

}  // namespace core::animation

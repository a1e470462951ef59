/*
 * Loads one animation library by joining two inputs that may arrive in either order: the pair of
 * JSON descriptions and the texture of the atlas image. load() requests the files first and then
 * finds or requests the texture; each side, once in, calls buildWhenReady(), which goes on only
 * when both are there and then passes them to the animation manager. The ended_ flag ties the
 * paths together: it is cleared by load(), set on success or failure, and stops late events from
 * building or reporting again. The factory turns the queue's untyped arguments into such a loader.
 */
#include "core/animation/LoaderDragoneBones.hpp"

#include "core/animation/IDragonBonesManager.hpp"
#include "core/common/Logger.hpp"

namespace core::animation {

using assets::fileManager::FileInfo;
using assets::fileManager::IResource;
using platform::events::Event;

// The base class is initialized before the members, so it has to get a copy of libraryId; the move
// into libraryId_ comes afterwards, when nothing else needs the argument.
LoaderDragoneBones::LoaderDragoneBones(std::string libraryId,
                                       std::shared_ptr<assets::fileManager::IFileManager> fileManager,
                                       std::string resourceId, std::string pathTextureAtlas,
                                       std::string pathTextureConfig, std::string pathConfig,
                                       std::weak_ptr<assets::textureManager::ITextureManager> textureManager,
                                       std::weak_ptr<IDragonBonesManager> dragonBonesManager)
    : Loader(std::move(fileManager), std::move(resourceId), libraryId),
      textureManager_(std::move(textureManager)),
      dragonBonesManager_(std::move(dragonBonesManager)),
      pathTextureAtlas_(std::move(pathTextureAtlas)),
      pathTextureConfig_(std::move(pathTextureConfig)),
      pathConfig_(std::move(pathConfig)),
      libraryId_(std::move(libraryId)) {}

LoaderDragoneBones::~LoaderDragoneBones() {
    // The listeners capture a plain this, and another owner may keep the list or the resource
    // alive longer than the loader.
    if (fileList_) fileList_->removeEventListenersOf(this);
    if (resourceTexture_) resourceTexture_->removeEventListenersOf(this);
}

void LoaderDragoneBones::load() {
    const auto textures = textureManager_.lock();
    if (!fileManager_ || !textures) {
        // Set and reported here rather than through fail(), which would stay silent if ended_ were
        // still true from an earlier load.
        ended_ = true;
        loadError();
        return;
    }
    ended_ = false;
    filesIn_ = false;
    sharedAtlas_ = false;
    texture_.reset();
    const std::weak_ptr<Loader> weak = weak_from_this();
    fileList_ = fileManager_->createFilesFromFileInfoList(
        {std::make_shared<FileInfo>(pathConfig_), std::make_shared<FileInfo>(pathTextureConfig_)}, false);
    fileList_->addEventListener(
        IResource::COMPLETE, [this](Event&) { onFilesComplete(); }, this);
    fileList_->addEventListener(
        IResource::ERROR, [this](Event&) { onFilesError(); }, this);
    fileList_->load();
    // An error delivered while load() was still running has already ended this attempt, so the
    // image is not requested. A completion delivered there only sets filesIn_, since the texture
    // is not in yet.
    if (ended_ || weak.expired()) return;

    if (sharesAtlasImage(*textures)) {
        sharedAtlas_ = true;
        if (textures->isTextureAtlas(pathTextureAtlas_)) {
            takeAtlasTexture();
            return;
        }
        // The atlas (this image with its description beside it) loads, or is loading already: the library waits.
        resourceTexture_ = textures->createTextureAtlasFromUrl(pathTextureAtlas_, atlasDescriptionPath());
        if (!resourceTexture_) {
            fail();
            return;
        }
        resourceTexture_->addEventListener(
            IResource::COMPLETE, [this](Event&) { onTextureComplete(); }, this);
        resourceTexture_->addEventListener(
            IResource::ERROR, [this](Event&) { onTextureError(); }, this);
        resourceTexture_->load();
    } else if (!textures->isTexture(pathTextureAtlas_)) {
        resourceTexture_ = textures->createTextureFromUrl(pathTextureAtlas_);
        if (!resourceTexture_) {
            fail();
            return;
        }
        resourceTexture_->addEventListener(
            IResource::COMPLETE, [this](Event&) { onTextureComplete(); }, this);
        resourceTexture_->addEventListener(
            IResource::ERROR, [this](Event&) { onTextureError(); }, this);
        resourceTexture_->load();
    } else {
        // The texture is registered already, so no image event will come. If the files are still
        // loading, this call returns without building and onFilesComplete() makes the next
        // attempt.
        texture_ = textures->getTexture(pathTextureAtlas_);
        buildWhenReady();
    }
}

void LoaderDragoneBones::onFilesComplete() {
    if (fileList_) {
        fileList_->removeEventListenersOf(this);
        // A file missing from the list leaves its text untouched; an empty text later fails to
        // parse and is reported as not being JSON.
        if (const auto atlas = fileList_->getLoadedFile(pathTextureConfig_)) atlasText_ = atlas->content().asText();
        if (const auto skeleton = fileList_->getLoadedFile(pathConfig_)) skeletonText_ = skeleton->content().asText();
    }
    filesIn_ = true;
    // The files add 0.4 and a fetched image 0.3, so a load that has to fetch the image adds 0.7
    // here, and one that finds its texture registered adds 0.4.
    progress_ += 0.4;
    buildWhenReady();
}

void LoaderDragoneBones::onFilesError() {
    dropFileList(true);
    fail();
}

bool LoaderDragoneBones::sharesAtlasImage(const assets::textureManager::ITextureManager& textures) const {
    constexpr std::string_view kAtf = ".atf";
    // The strict size comparison keeps the subtraction from wrapping and refuses a bare ".atf".
    // For "a/game.atf", 10 characters long, the last 4 are compared from index 6; the match is
    // case-sensitive.
    return textures.isTextureAtlas(pathTextureAtlas_) ||
           (pathTextureAtlas_.size() > kAtf.size() &&
            pathTextureAtlas_.compare(pathTextureAtlas_.size() - kAtf.size(), kAtf.size(), kAtf) == 0);
}

std::string LoaderDragoneBones::atlasDescriptionPath() const {
    // The 4 is the length of ".atf": "game.atf" keeps "game" and becomes "game.xml". load() calls
    // this only when the atlas is not registered yet, so sharesAtlasImage() must have matched that
    // ending.
    return pathTextureAtlas_.substr(0, pathTextureAtlas_.size() - 4) + ".xml";
}

void LoaderDragoneBones::takeAtlasTexture() {
    const auto textures = textureManager_.lock();
    // Checked again because this also runs after an asynchronous load: a texture manager that has
    // gone, or an atlas that was not registered, gives null and fails the load.
    const auto atlas = textures && textures->isTextureAtlas(pathTextureAtlas_)
                           ? textures->getTextureAtlas(pathTextureAtlas_)
                           : nullptr;
    texture_ = atlas ? atlas->texture() : nullptr;
    if (!texture_) {
        fail();
        return;
    }
    buildWhenReady();
}

void LoaderDragoneBones::onTextureComplete() {
    dropTextureResource();
    if (sharedAtlas_) {
        progress_ += 0.3;
        takeAtlasTexture();
        return;
    }
    if (const auto textures = textureManager_.lock()) texture_ = textures->getTexture(pathTextureAtlas_);
    progress_ += 0.3;
    if (!texture_) {
        fail();
        return;
    }
    buildWhenReady();
}

void LoaderDragoneBones::onTextureError() {
    dropTextureResource();
    dropFileList(true);
    fail();
}

void LoaderDragoneBones::buildWhenReady() {
    // Both sides call this, so the first arrival returns here and the second builds. ended_ also
    // turns away an image that arrives after the files have failed.
    if (ended_ || !filesIn_ || !texture_) return;
    const auto manager = dragonBonesManager_.lock();
    std::string error;
    // The false argument turns parse exceptions off; bad text gives a discarded value, which is
    // tested below to name the file at fault.
    nlohmann::json atlas = nlohmann::json::parse(atlasText_, nullptr, false);
    nlohmann::json skeleton = nlohmann::json::parse(skeletonText_, nullptr, false);
    if (!manager) {
        error = "no animation manager";
    } else if (atlas.is_discarded()) {
        error = pathTextureConfig_ + " is not JSON";
    } else if (skeleton.is_discarded()) {
        error = pathConfig_ + " is not JSON";
    } else {
        error = manager->createAnimation(libraryId_, texture_, pathTextureAtlas_, atlas, skeleton);
    }
    dropFileList(true);
    atlasText_.clear();
    skeletonText_.clear();
    if (!error.empty()) {
        common::Logger::log("LoaderDragoneBones: " + error);
        // The library holds no use of a texture it did not register with; a shared atlas stays as it is.
        if (const auto textures = textureManager_.lock(); textures && !sharedAtlas_)
            textures->removeTexture(pathTextureAtlas_);
        texture_.reset();
        fail();
        return;
    }
    texture_.reset();
    // Set before the report, so that a fail() reached from a completion listener does nothing.
    ended_ = true;
    loadComplete();
}

void LoaderDragoneBones::fail() {
    if (ended_) return;
    ended_ = true;
    loadError();
}

void LoaderDragoneBones::dropFileList(bool unload) {
    if (!fileList_) return;
    // Moving the list to a local empties the member first, so a nested call returns at once, while
    // the local keeps the list alive through the unload.
    const auto list = std::move(fileList_);
    fileList_.reset();
    list->removeEventListenersOf(this);
    if (unload) list->unload();
}

void LoaderDragoneBones::dropTextureResource() {
    if (!resourceTexture_) return;
    resourceTexture_->removeEventListenersOf(this);
    resourceTexture_.reset();
}

void LoaderDragoneBones::destroy() {
    // Unloading the library's resource leaves the library registered.
    dropFileList(false);
    dropTextureResource();
}

std::shared_ptr<assets::resourceManager::ILoader> LoaderFactoryDragoneBones::create(
    const std::string& resourceId, const std::string& libraryId, const assets::resourceManager::LoaderArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. Both
    // std::string and const char* are accepted, the latter being what a string literal becomes
    // inside std::any; a missing argument, another type or a null pointer gives an empty string.
    auto text = [&](std::size_t i) -> std::string {
        if (!args || args->size() <= i) return {};
        if (const auto* s = std::any_cast<std::string>(&(*args)[i])) return *s;
        if (const auto* c = std::any_cast<const char*>(&(*args)[i]); c != nullptr && *c != nullptr) return *c;
        return {};
    };
    return std::make_shared<LoaderDragoneBones>(libraryId, fileManager_, resourceId, text(0), text(1), text(2),
                                                textureManager_, dragonBonesManager_);
}

}  // namespace core::animation

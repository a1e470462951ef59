/*
 * Builds the texture loaders, passing each the file manager, the resource id, the path and the
 * texture manager. Extra arguments arrive as a list of std::any, of which the first alone is read,
 * through firstArg and textArg. An absent argument or one of an unexpected type raises no error
 * here: the loader is made with a default instead.
 */
#include "core/assets/textureManager/TextureLoaderFactories.hpp"

#include "core/assets/textureManager/LoaderRemoteTexture.hpp"
#include "core/assets/textureManager/TextureLoaders.hpp"

namespace core::assets::textureManager {

namespace {

// Gives null for missing or empty arguments and for a first argument whose stored type is not
// exactly T, as any_cast does no conversions. The pointer refers into the argument list, so it is
// valid only while that list lives unchanged.
template <class T>
const T* firstArg(const resourceManager::LoaderArgs& args) {
    if (!args || args->empty()) return nullptr;
    return std::any_cast<T>(&args->front());
}

std::string textArg(const resourceManager::LoaderArgs& args) {
    if (const auto* text = firstArg<std::string>(args)) return *text;
    // A string literal put into a std::any is stored as const char*, not std::string, so both
    // forms are tried. A null character pointer falls through to the empty string.
    if (const auto* chars = firstArg<const char*>(args); chars != nullptr && *chars != nullptr) return *chars;
    return {};
}

}  // namespace

std::shared_ptr<resourceManager::ILoader> LoaderFactoryTexture::create(const std::string& resourceId,
                                                                       const std::string& path,
                                                                       const resourceManager::LoaderArgs& args) {
    // Without a TextureUrlOptions argument useVersion is false, unlike the default of true in
    // createTextureFromUrl.
    const auto* options = firstArg<TextureUrlOptions>(args);
    return std::make_shared<LoaderTextureFile>(fileManager_, resourceId, path, textureManager_,
                                               options != nullptr && options->useVersion);
}

std::shared_ptr<resourceManager::ILoader> LoaderFactoryRemoteTexture::create(
    const std::string& resourceId, const std::string& path, const resourceManager::LoaderArgs& /*args*/) {
    return std::make_shared<LoaderRemoteTexture>(fileManager_, resourceId, path, textureManager_);
}

std::shared_ptr<resourceManager::ILoader> LoaderFactoryTextureBinary::create(const std::string& resourceId,
                                                                             const std::string& path,
                                                                             const resourceManager::LoaderArgs& args) {
    // Bytes come either shared, which costs no copy, or as a plain array, which is copied so that
    // the loader does not depend on the argument's lifetime. One std::any holds one type, so at
    // most one branch applies; if neither does, the loader gets a null pointer.
    std::shared_ptr<const fileManager::ByteArray> bytes;
    if (const auto* shared = firstArg<std::shared_ptr<const fileManager::ByteArray>>(args)) bytes = *shared;
    // The shared form must be a pointer to const ByteArray: a shared_ptr to a non-const array is a
    // different type and matches neither test.
    if (const auto* plain = firstArg<fileManager::ByteArray>(args))
        bytes = std::make_shared<const fileManager::ByteArray>(*plain);
    return std::make_shared<LoaderTextureBinaryFile>(fileManager_, resourceId, path, textureManager_, std::move(bytes));
}

std::shared_ptr<resourceManager::ILoader> LoaderFactoryTextureAtlas::create(const std::string& resourceId,
                                                                            const std::string& path,
                                                                            const resourceManager::LoaderArgs& args) {
    // The first extra argument supplies the atlas loader's second text; if it is no text, the
    // loader gets an empty string.
    return std::make_shared<LoaderTextureAtlasFile>(fileManager_, resourceId, path, textArg(args), textureManager_);
}

std::shared_ptr<resourceManager::ILoader> RestoreLoaderFactoryTexture::create(
    const std::string& resourceId, const std::string& path, const resourceManager::LoaderArgs& /*args*/) {
    return std::make_shared<RestoreLoaderTextureFile>(fileManager_, resourceId, path, textureManager_);
}

std::shared_ptr<resourceManager::ILoader> RestoreLoaderFactoryTextureAtlas::create(
    const std::string& resourceId, const std::string& path, const resourceManager::LoaderArgs& args) {
    // Takes its text by the same rule as the ordinary atlas factory, so a restore has to be given
    // that argument again.
    return std::make_shared<RestoreLoaderTextureAtlasFile>(fileManager_, resourceId, path, textArg(args),
                                                           textureManager_);
}

}  // namespace core::assets::textureManager

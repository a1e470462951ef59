/*
 * Turns an id and a path into the matching file loader, passing on the shared file manager and
 * leaving the extra arguments unused. No file is requested here; that waits for the loader's
 * load().
 */
#include "core/assets/resourceManager/LoaderFactories.hpp"

#include "core/assets/resourceManager/LoaderFile.hpp"

namespace core::assets::resourceManager {

std::shared_ptr<ILoader> LoaderFactoryString::create(const std::string& resourceId, const std::string& path,
                                                     const LoaderArgs& /*args*/) {
    return std::make_shared<LoaderStringFile>(fileManager_, resourceId, path);
}

// The true is useVersion, so this is the versioned picture loader.
std::shared_ptr<ILoader> LoaderFactoryImage::create(const std::string& resourceId, const std::string& path,
                                                    const LoaderArgs& /*args*/) {
    return std::make_shared<LoaderImageFile>(fileManager_, resourceId, path, true);
}

// Differs from create() in the last argument alone: the loader is the same class and caches in the
// same way.
std::shared_ptr<ILoader> LoaderFactoryImage::createUnversioned(const std::string& resourceId, const std::string& path,
                                                               const LoaderArgs& /*args*/) {
    return std::make_shared<LoaderImageFile>(fileManager_, resourceId, path, false);
}

std::shared_ptr<ILoader> LoaderFactoryBinary::create(const std::string& resourceId, const std::string& path,
                                                     const LoaderArgs& /*args*/) {
    return std::make_shared<LoaderBinaryFile>(fileManager_, resourceId, path);
}

}  // namespace core::assets::resourceManager

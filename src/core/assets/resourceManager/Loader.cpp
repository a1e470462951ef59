/*
 * Gives every loader the shared ending of a load: a derived load() finishes through loadComplete()
 * or loadError(), which hold the loader while its listeners run.
 */
#include "core/assets/resourceManager/Loader.hpp"

namespace core::assets::resourceManager {

Loader::Loader(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path)
    : fileManager_(std::move(fileManager)), resourceId_(std::move(resourceId)), path_(std::move(path)) {}

void Loader::load() {
    throw LoaderError("Error: must be overridden");
}

// Progress is set first, so a listener reads 1.
void Loader::loadComplete() {
    progress_ = 1;
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    dispatchEventType(COMPLETE_LOAD);
}

void Loader::loadError() {
    const auto self = weak_from_this().lock();
    dispatchEventType(ERROR_LOAD);
}

}  // namespace core::assets::resourceManager

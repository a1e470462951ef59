/*
 * Loads one file through the file manager and turns its "complete" or "error" into the loader's
 * own ending. load() requests the file and listens to it, onComplete() copies the content out, and
 * both endings detach from the file before telling the loader's listeners. file_ is set just while
 * a load runs, and the content stays in the loader afterwards. The three derived loaders differ in
 * kind, caching and versioning.
 */
#include "core/assets/resourceManager/LoaderFile.hpp"

namespace core::assets::resourceManager {

using fileManager::FileInfo;
using fileManager::IResource;
using platform::events::Event;

LoaderFile::LoaderFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path,
                       int kind, bool cache, bool useVersion)
    : Loader(std::move(fileManager), std::move(resourceId), std::move(path)),
      kind_(kind),
      cache_(cache),
      useVersion_(useVersion) {}

// The file's listeners capture this loader, and the file may have other holders, so they have to
// be removed before the loader goes.
LoaderFile::~LoaderFile() {
    release();
}

void LoaderFile::load() {
    if (!fileManager_) {
        loadError();
        return;
    }
    // A second load() drops the file of an earlier one first, so its late answer cannot end the
    // new load.
    release();
    file_ = fileManager_->createFileFromFileInfo(std::make_shared<FileInfo>(path_, kind_, useVersion_), cache_);
    if (!file_) {
        loadError();
        return;
    }
    // Both listeners are in place before load(), so an answer given inside that call is not
    // missed.
    file_->addEventListener(
        IResource::COMPLETE, [this](Event&) { onComplete(); }, this);
    file_->addEventListener(
        IResource::ERROR, [this](Event&) { onError(); }, this);
    file_->load();
}

// The content is taken before release() lets go of the file. A file already registered under that
// name may hold another kind of content; a string loader then replaces it with its text form, so
// text() is set for later readers.
void LoaderFile::onComplete() {
    content_ = file_->content();
    if (kind_ == FileInfo::STRING_TYPE && !content_.text()) content_ = fileManager::FileContent(content_.asText());
    release();
    loadComplete();
}

// The local copy keeps the file reachable after release() has cleared file_. Unloading follows the
// detaching, so no event sent by unload() comes back to this loader.
void LoaderFile::onError() {
    const auto file = file_;
    release();
    if (file) file->unload();
    loadError();
}

// Does nothing when no file is held, so it can run before a load, after an ending and in the
// destructor.
void LoaderFile::release() {
    if (file_) file_->removeEventListenersOf(this);
    file_.reset();
}

LoaderStringFile::LoaderStringFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                   std::string path)
    : LoaderFile(std::move(fileManager), std::move(resourceId), std::move(path), FileInfo::STRING_TYPE, false) {}

LoaderImageFile::LoaderImageFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                 std::string path, bool useVersion)
    : LoaderFile(std::move(fileManager), std::move(resourceId), std::move(path), FileInfo::IMAGE_TYPE, true,
                 useVersion) {}

LoaderBinaryFile::LoaderBinaryFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                   std::string path)
    : LoaderFile(std::move(fileManager), std::move(resourceId), std::move(path), FileInfo::BINARY_TYPE, true) {}

}  // namespace core::assets::resourceManager

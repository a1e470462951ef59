/*
 * Keeps a map from name to file and returns the registered file whenever a name is asked for
 * again, so callers share one object per name. Creating a file only picks its class from the
 * info's type; loading starts when the caller calls load(). A cached zip is a temporary entry:
 * once it reports extraction, onExtracted swaps it for its unpacked entries, which getFile then
 * finds by their own keys. Icons bypass the map altogether.
 */
#include "core/assets/fileManager/FileManager.hpp"

#include "core/assets/fileManager/FileBinary.hpp"
#include "core/assets/fileManager/FileImage.hpp"
#include "core/assets/fileManager/FileList.hpp"
#include "core/assets/fileManager/FileZip.hpp"
#include "platform/native/NativeDisplayObject.hpp"

namespace core::assets::fileManager {

using platform::events::Event;

FileManager::FileManager(platform::runtime::Runtime& runtime) : runtime_(runtime) {}

FileManager::~FileManager() {
    destroy();
}

void FileManager::initialize() {
    destroy();
    rootPath_.clear();
}

// Files may live on in other hands, so the listeners that captured this manager are detached
// before the map lets go. A zip still loading at that point no longer unpacks into the registry.
void FileManager::destroy() {
    for (const auto& [name, file] : registry_) file->removeEventListenersOf(this);
    registry_.clear();
}

std::shared_ptr<IFile> FileManager::createFileFromFileInfo(std::shared_ptr<FileInfo> info, bool cache,
                                                           bool useRootPath) {
    if (!info) return nullptr;
    // The lookup comes before the root path is applied, so for a registered name the passed info
    // is left untouched and its type is not compared with the registered file's.
    if (auto found = registry_.find(info->name()); found != registry_.end()) return found->second;
    if (useRootPath) info->addRootPath(rootPath_);
    std::shared_ptr<IFile> file;
    switch (info->type()) {
        case FileInfo::IMAGE_TYPE:
            file = std::make_shared<FileImage>(runtime_, info);
            break;
        case FileInfo::ZIP_TYPE:
            file = std::make_shared<FileZip>(runtime_, info);
            break;
        default:
            file = std::make_shared<FileBinary>(runtime_, info);
            break;
    }
    if (!cache) return file;
    const std::string name = info->name();
    registry_[name] = file;
    if (info->type() == FileInfo::ZIP_TYPE) {
        // The listener is stored in the file itself, so capturing a shared pointer would form a
        // cycle that keeps the archive alive.
        std::weak_ptr<IFile> weak = file;
        file->addEventListener(
            FileZip::EXTRACTED, [this, name, weak](Event&) { onExtracted(name, weak); }, this);
    }
    return file;
}

void FileManager::onExtracted(const std::string& name, const std::weak_ptr<IFile>& archive) {
    const auto zip = std::dynamic_pointer_cast<FileZip>(archive.lock());
    if (!zip) return;
    zip->removeEventListenersOf(this);
    const auto it = registry_.find(name);
    // Comparing the pointer as well as the name protects a different file registered since under
    // the same name.
    if (it == registry_.end() || it->second != zip) return;  // removed while it loaded
    const auto keep = it->second;
    registry_.erase(it);
    if (zip->files())
        for (const auto& [key, entry] : *zip->files()) registry_[key] = entry;
}

std::shared_ptr<FileList> FileManager::createFilesFromFileInfoList(std::vector<std::shared_ptr<FileInfo>> list,
                                                                   bool cash) {
    return std::make_shared<FileList>(*this, std::move(list), cash);
}

bool FileManager::isLoadedFile(std::string_view name) const {
    return registry_.find(name) != registry_.end();
}

// The name goes into the info as it stands, without the root path, and the file is not registered,
// so each call makes and loads a new one. The container is returned at once and may still be
// empty.
std::shared_ptr<platform::native::NativeSprite> FileManager::loadIcon(std::string_view name, int width, int height,
                                                                      std::string_view align, bool smoothing) {
    auto container = std::make_shared<platform::native::NativeSprite>();
    auto file = std::make_shared<FileImage>(runtime_, std::make_shared<FileInfo>(std::string(name)), container, width,
                                            height, std::string(align), smoothing);
    // The file keeps itself alive until it has ended.
    file->addEventListener(IResource::COMPLETE, [file](Event&) { file->removeAllEventListeners(); });
    file->addEventListener(IResource::ERROR, [file](Event&) { file->removeAllEventListeners(); });
    file->load();
    return container;
}

std::shared_ptr<IFile> FileManager::getFile(std::string_view name) const {
    const auto it = registry_.find(name);
    return it == registry_.end() ? nullptr : it->second;
}

// The root path is not added here; createFileFromFileInfo does that when asked to.
std::shared_ptr<FileInfo> FileManager::createFileInfo(std::string_view path) const {
    return std::make_shared<FileInfo>(std::string(path));
}

bool FileManager::removeFile(std::string_view name) {
    const auto it = registry_.find(name);
    if (it == registry_.end()) return false;
    // This copy keeps the file alive after erase drops the registry's reference, so unload() runs
    // when the name is already free.
    const auto file = it->second;
    file->removeEventListenersOf(this);
    registry_.erase(it);
    file->unload();
    return true;
}

}  // namespace core::assets::fileManager

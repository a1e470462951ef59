// The registry of loaded files by name, and the factory of files and file lists.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::native {
class NativeSprite;
}

namespace core::assets::fileManager {

class FileList;

/// Shares its files with their holders; a registered file stays until removeFile or destroy.
class IFileManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.assets.fileManager::IFileManager";

    /// An empty registry and the root path "".
    virtual void initialize() = 0;
    /// Forgets the registry; files are not unloaded.
    virtual void destroy() = 0;
    [[nodiscard]] virtual const std::string& rootPath() const = 0;
    virtual void setRootPath(std::string rootPath) = 0;
    /// The file of that name, registered or new; nothing is requested until its load().
    [[nodiscard]] virtual std::shared_ptr<IFile> createFileFromFileInfo(std::shared_ptr<FileInfo> info,
                                                                        bool cache = true, bool useRootPath = true) = 0;
    /// A new list over this manager; nothing starts until its load().
    [[nodiscard]] virtual std::shared_ptr<FileList> createFilesFromFileInfoList(
        std::vector<std::shared_ptr<FileInfo>> list, bool cash = false) = 0;
    /// Whether a file of that name is registered, loaded or not.
    [[nodiscard]] virtual bool isLoadedFile(std::string_view name) const = 0;
    /// A container into which the picture is put once loaded.
    [[nodiscard]] virtual std::shared_ptr<platform::native::NativeSprite> loadIcon(std::string_view name,
                                                                                   int width = -1, int height = -1,
                                                                                   std::string_view align = "center",
                                                                                   bool smoothing = false) = 0;
    /// The registered file of exactly that name (not its URL), or null.
    [[nodiscard]] virtual std::shared_ptr<IFile> getFile(std::string_view name) const = 0;
    [[nodiscard]] virtual std::shared_ptr<FileInfo> createFileInfo(std::string_view path) const = 0;
    /// Unloads and unregisters the file; false when none has that name.
    virtual bool removeFile(std::string_view name) = 0;
};

}  // namespace core::assets::fileManager

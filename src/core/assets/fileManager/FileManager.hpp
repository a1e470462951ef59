// The file manager: files registered by name, the root path of relative URLs, archive entries unpacked in.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/assets/fileManager/IFileManager.hpp"

namespace platform::runtime {
class Runtime;
}

namespace core::assets::fileManager {

/// Loads through the runtime given at construction, which must outlive the manager and its files.
class FileManager : public IFileManager {
public:
    explicit FileManager(platform::runtime::Runtime& runtime);
    ~FileManager() override;

    void initialize() override;
    void destroy() override;
    [[nodiscard]] const std::string& rootPath() const override { return rootPath_; }
    // Affects files created afterwards; infos that already had a root path added are not
    // revisited.
    void setRootPath(std::string rootPath) override { rootPath_ = std::move(rootPath); }
    // Returns null for a null info. With cache off a new file is not registered, though one
    // already registered under that name is still returned.
    [[nodiscard]] std::shared_ptr<IFile> createFileFromFileInfo(std::shared_ptr<FileInfo> info, bool cache = true,
                                                                bool useRootPath = true) override;
    [[nodiscard]] std::shared_ptr<FileList> createFilesFromFileInfoList(std::vector<std::shared_ptr<FileInfo>> list,
                                                                        bool cash = false) override;
    [[nodiscard]] bool isLoadedFile(std::string_view name) const override;
    [[nodiscard]] std::shared_ptr<platform::native::NativeSprite> loadIcon(std::string_view name, int width = -1,
                                                                           int height = -1,
                                                                           std::string_view align = "center",
                                                                           bool smoothing = false) override;
    [[nodiscard]] std::shared_ptr<IFile> getFile(std::string_view name) const override;
    [[nodiscard]] std::shared_ptr<FileInfo> createFileInfo(std::string_view path) const override;
    bool removeFile(std::string_view name) override;

    [[nodiscard]] platform::runtime::Runtime& runtime() const { return runtime_; }

private:
    // Runs on a cached zip's "extracted" event and replaces the archive in the registry with its
    // entries. Does nothing if the archive has expired or no longer holds its name.
    void onExtracted(const std::string& name, const std::weak_ptr<IFile>& archive);

    platform::runtime::Runtime& runtime_;
    // std::less<> lets find() take a string_view without building a std::string. Presence means
    // registered, so a file can sit here before it has loaded or after its load failed.
    std::map<std::string, std::shared_ptr<IFile>, std::less<>> registry_;
    // Handed to FileInfo::addRootPath when a new file is created with useRootPath.
    std::string rootPath_;
};

}  // namespace core::assets::fileManager

// The three file loaders (string, image, binary): one file of the file manager, its content once loaded.
#pragma once

#include <memory>
#include <string>

#include "core/assets/fileManager/FileContent.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/resourceManager/Loader.hpp"

namespace core::assets::resourceManager {

/// Asks the file manager for the file (root prefix on; a registered file of that name is used as it is),
/// loads it and keeps its content. Holds the file only while it loads.
class LoaderFile : public Loader {
public:
    LoaderFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path,
               int kind, bool cache, bool useVersion = true);
    ~LoaderFile() override;

    void load() override;
    [[nodiscard]] const fileManager::FileContent& content() const { return content_; }

private:
    void onComplete();
    void onError();
    void release();

    int kind_;
    bool cache_;
    bool useVersion_;
    std::shared_ptr<fileManager::IFile> file_;
    fileManager::FileContent content_;
};

/// Text: FileInfo(path, 2), not cached.
class LoaderStringFile final : public LoaderFile {
public:
    LoaderStringFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path);
};

/// A picture: FileInfo(path, 1, useVersion), cached.
class LoaderImageFile final : public LoaderFile {
public:
    LoaderImageFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path,
                    bool useVersion = true);
};

/// Bytes: FileInfo(path, 3), cached.
class LoaderBinaryFile final : public LoaderFile {
public:
    LoaderBinaryFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path);
};

}  // namespace core::assets::resourceManager

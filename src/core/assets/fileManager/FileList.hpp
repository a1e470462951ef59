// Loads a list of files through the file manager and reports once: "complete", or "error" at the first failure.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/FileInfo.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core::assets::fileManager {

class IFileManager;

/// Shares its files with the manager's registry (when cached) and with its callers.
class FileList : public platform::events::EventDispatcher, public std::enable_shared_from_this<FileList> {
public:
    FileList(IFileManager& manager, std::vector<std::shared_ptr<FileInfo>> infos, bool cash);
    ~FileList() override;

    /// Every recorded file is loaded (true before load(); false after unload()).
    [[nodiscard]] bool isLoaded() const;
    /// The file recorded under that info name; "file not founded" to the error log and null otherwise.
    [[nodiscard]] std::shared_ptr<IFile> getLoadedFile(std::string_view name) const;
    void load();
    void unload();

private:
    void onComplete();
    void onError();
    void stopListening();

    IFileManager* manager_;
    std::vector<std::shared_ptr<FileInfo>> infos_;
    bool cash_;
    std::size_t numToLoad_;
    std::size_t numLoaded_ = 0;
    std::vector<std::shared_ptr<IFile>> started_;
    std::map<std::string, std::shared_ptr<IFile>, std::less<>> recorded_;
    bool unloaded_ = false;
};

}  // namespace core::assets::fileManager

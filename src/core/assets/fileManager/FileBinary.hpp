// A text or binary file loaded by one request (three attempts at most), or given its content directly.
#pragma once

#include <memory>

#include "core/assets/fileManager/BaseFile.hpp"

namespace platform::events {
class Event;
}

namespace core::assets::fileManager {

/// Kind 2 loads text, kinds 3 and 4 bytes; any other kind throws FileError "type not implemented".
class FileBinary : public BaseFile {
public:
    FileBinary(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info);
    ~FileBinary() override;

    [[nodiscard]] FileContent content() const override { return content_; }
    /// Nothing while unloaded (answers "error" later) or in flight; otherwise one request, also for a
    /// file that has loaded before (its completion replaces the content).
    void load() override;
    /// Stops the request in flight, drops the loader and forgets the info.
    void unload() override;

protected:
    friend class FileZip;
    friend class FileManager;
    /// Sets the content and marks the file loaded without a request (archive entries).
    void setInternalContent(FileContent content);
    void initLoader() override;
    /// The arrived bytes become the content; "complete".
    virtual void completeLoadHandler(std::string data);
    void errorLoadHandler(platform::events::Event& event);
    void progressHandler(platform::events::Event& event);
    void removeListeners();
    void sendRequest();

    std::unique_ptr<platform::runtime::FileLoader> loader_;
    FileContent content_;
};

}  // namespace core::assets::fileManager

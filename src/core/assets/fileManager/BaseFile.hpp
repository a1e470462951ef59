// The base of every file: info, loaded flag, byte counts, failure count and the version query of requests.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/assets/fileManager/IFile.hpp"

namespace platform::runtime {
class FileLoader;
class Runtime;
}  // namespace platform::runtime

namespace core::assets::fileManager {

/// Thrown when a file is built without info, or a binary file of a kind it cannot load.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Loads through the runtime given at construction, which must outlive the file. A file that has been
/// unloaded (by a holder or after its last failed attempt) answers a later load() with "error" on a later
/// loop turn, so that whoever waits for it hears an end.
class BaseFile : public IFile, public std::enable_shared_from_this<BaseFile> {
public:
    static constexpr int MAX_ERROR_LOADED = 3;

    BaseFile(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info);

    [[nodiscard]] std::string resourceId() const override { return "BaseFile"; }
    /// The URL after the root prefix, without the version query; "" once unloaded.
    [[nodiscard]] std::string path() const override;
    [[nodiscard]] std::shared_ptr<FileInfo> file() const override { return info_; }
    [[nodiscard]] bool isLoaded() const override { return loaded_; }
    [[nodiscard]] double bytesLoaded() const override { return bytesLoaded_; }
    [[nodiscard]] double bytesTotal() const override { return bytesTotal_; }
    [[nodiscard]] FileContent content() const override { return {}; }
    [[nodiscard]] double progress() const override;
    void load() override {}
    /// Forgets the file info.
    void unload() override;

    [[nodiscard]] int failureCount() const { return failures_; }

protected:
    /// The URL with "?v=" or "&v=" and the assets version when the info asks for it.
    [[nodiscard]] std::string urlVersion(const std::string& url) const;
    virtual void initLoader() {}
    /// A loader that may be running its own listeners is let go on a later loop turn.
    void retireLoader(std::unique_ptr<platform::runtime::FileLoader> loader);
    /// "error" on a later loop turn for a load() of an unloaded file.
    void answerUnloaded();
    /// Counts a failed request; true when another attempt is due.
    bool countFailure();

    platform::runtime::Runtime& runtime_;
    std::shared_ptr<FileInfo> info_;
    bool loaded_ = false;
    bool inFlight_ = false;
    bool unloaded_ = false;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
    int failures_ = 0;
};

}  // namespace core::assets::fileManager

// The event store over the game's private files: one AMF 3 file per name in the working folder, written atomically.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/PrivateFiles.hpp"
#include "services/analytics/sdk/IFileSystem.hpp"

namespace services::analytics::sdk {

/// Borrows the private files, which must outlive it. Every write is durable when it returns. A value stored under a
/// name lives in "<folder>/<name>.txt", except the debug send log ("log"), which lives in "<folder>.log" beside the
/// folder so that it is never loaded as an event. A name must be a plain file name (no "/", "\", NUL, "." or ".."); any
/// other is refused.
class AirFileSystem final : public IFileSystem {
public:
    static constexpr std::string_view kLogName = "log";
    static constexpr std::string_view kFileSuffix = ".txt";
    /// Beside the working folder: files that could not be loaded, kept for a look by hand.
    static constexpr std::string_view kQuarantineSuffix = ".quarantine";
    static constexpr std::string_view kLogSuffix = ".log";
    /// Larger stored files are not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    explicit AirFileSystem(platform::files::IPrivateFiles& files, std::optional<std::string> folder = std::nullopt);

    void initialize(std::string folder) override;
    /// Also removes leftover temporary files, and moves every file that is too large, cannot be read or decoded,
    /// or holds a message whose id does not name the file, into "<folder>.quarantine" with a log line; the rest
    /// load. Identity texts and other values are skipped.
    [[nodiscard]] std::vector<EventMessagePtr> loadStorage() override;
    [[nodiscard]] bool saveData(std::string_view name, const platform::amf::Value& value) override;
    [[nodiscard]] bool addData(std::string_view name, const platform::amf::Value& value) override;
    [[nodiscard]] std::optional<platform::amf::Value> loadData(std::string_view name) override;
    bool clearData(std::optional<std::string_view> name) override;
    [[nodiscard]] platform::amf::Value loadOrSetDefaultData(std::string_view name,
                                                            const platform::amf::Value& defaultValue) override;
    void clear() override { clearData(std::nullopt); }

    [[nodiscard]] const std::optional<std::string>& folder() const { return folder_; }

private:
    /// The file a name is stored in; none for a name that is not a plain file name.
    [[nodiscard]] std::optional<std::string> fileFor(std::string_view name) const;
    bool write(std::string_view operation, std::string_view name, const platform::amf::Value& value, bool append);
    void quarantine(const std::string& name, const std::string& reason);

    platform::files::IPrivateFiles& files_;
    std::optional<std::string> folder_;
    bool folderMade_ = false;
};

}  // namespace services::analytics::sdk

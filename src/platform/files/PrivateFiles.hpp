// The game's own files in its data folder: read, list, remove, make a folder and write atomically. Nothing
// outside the data folder is ever reached.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/LocalFiles.hpp"

namespace platform::files {

/// The outcome of a change; `errorText` is the reason alone, for the caller to put beside the name.
struct FileChange {
    bool ok = false;
    std::string errorText;
    explicit operator bool() const { return ok; }
};

/// The names in one folder, or why it could not be listed.
struct FolderListing {
    bool ok = false;
    std::vector<std::string> names;  ///< plain names, sorted; folders included
    std::string errorText;
};

/// Names are relative paths with "/" between parts ("AnalyticsEvents/UserId.txt"). A name with "..", an absolute
/// path, a NUL, an empty part, or one whose real place (links followed) lies outside the data folder is refused
/// with a security error.
class IPrivateFiles {
public:
    enum class Durability {
        Now,      ///< the file and its folder entry are on disk before the write returns
        Deferred  ///< renamed into place at once; made durable by the next syncPending()
    };

    virtual ~IPrivateFiles() = default;
    /// The whole file when it is a regular file of at most `maxBytes`.
    [[nodiscard]] virtual LocalRead read(std::string_view name, std::size_t maxBytes) const = 0;
    [[nodiscard]] virtual FolderListing list(std::string_view folder) const = 0;
    /// Removes a file, or a folder with everything in it; a missing one is not an error.
    [[nodiscard]] virtual FileChange remove(std::string_view name) = 0;
    /// Makes the folder and its parents; an existing folder is not an error.
    [[nodiscard]] virtual FileChange makeFolder(std::string_view name) = 0;
    /// Writes a temporary file beside the target, syncs it, renames it over the target, then syncs the folder:
    /// a crash leaves the old content or the new, never a torn file. The folder must exist.
    [[nodiscard]] virtual FileChange writeAtomic(std::string_view name, std::string_view bytes,
                                                 Durability durability = Durability::Now) = 0;
    /// Renames a file within the data folder (the target's folder must exist), then syncs both folders.
    [[nodiscard]] virtual FileChange move(std::string_view from, std::string_view to) = 0;
    /// Syncs every file and folder that Deferred writes touched since the last call.
    [[nodiscard]] virtual FileChange syncPending() = 0;
};

/// Leftover temporary files of an interrupted write end with this.
inline constexpr std::string_view kTemporarySuffix = ".tmp";

/// Rooted at the data folder; without a root every operation is refused.
class PrivateFiles final : public IPrivateFiles {
public:
    explicit PrivateFiles(std::optional<std::filesystem::path> root = std::nullopt);

    [[nodiscard]] LocalRead read(std::string_view name, std::size_t maxBytes) const override;
    [[nodiscard]] FolderListing list(std::string_view folder) const override;
    [[nodiscard]] FileChange remove(std::string_view name) override;
    [[nodiscard]] FileChange makeFolder(std::string_view name) override;
    [[nodiscard]] FileChange writeAtomic(std::string_view name, std::string_view bytes,
                                         Durability durability = Durability::Now) override;
    [[nodiscard]] FileChange move(std::string_view from, std::string_view to) override;
    [[nodiscard]] FileChange syncPending() override;

    [[nodiscard]] const std::optional<std::filesystem::path>& root() const { return root_; }

private:
    struct Resolved;
    /// The place a name stands for inside the root, or the reason it is refused.
    [[nodiscard]] Resolved resolve(std::string_view name, bool rootAllowed = false) const;

    std::optional<std::filesystem::path> root_;
    std::set<std::filesystem::path> pendingFiles_;
    std::set<std::filesystem::path> pendingFolders_;
};

}  // namespace platform::files

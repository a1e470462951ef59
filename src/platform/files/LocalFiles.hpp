// Local file reads under the folders the game names as its roots; nothing outside them is ever opened.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

/// The outcome of one read; the bytes are the caller's.
struct LocalRead {
    enum class Outcome { Completed, IoError, SecurityError };
    Outcome outcome = Outcome::IoError;
    std::string bytes;
    std::string errorText;
};

/// Which file a location names, when it names one inside `roots`: a path relative to the first root, or an
/// absolute path or "file://" URL (percent-decoded) inside any root. A query ("?...") or fragment is cut off
/// first. None for "..", a drive letter, a leading "\", another URL scheme, a NUL, or a path whose real place
/// (symbolic links followed) lies outside every root.
[[nodiscard]] std::optional<std::filesystem::path> resolveInsideRoots(const std::vector<std::filesystem::path>& roots,
                                                                      std::string_view location);

/// Reads the whole file at `path` when it is a regular file of at most `maxBytes`: a folder, a FIFO, a device or a
/// socket is refused without waiting on it, and so is a file that grows past the cap while it is read. Symbolic
/// links are followed (callers judge where they lead). On failure `errorText` is the reason alone ("no such file",
/// "not a regular file", ...), for the caller to put beside the name it knows the file by.
[[nodiscard]] LocalRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

/// Reads whole files; no handles stay open between calls.
class ILocalFiles {
public:
    virtual ~ILocalFiles() = default;
    /// The bytes of the file the location names (see resolveInsideRoots); a security error for a location
    /// outside the roots, an I/O error for a file that is missing, not a regular file, unreadable or larger than
    /// the cap.
    [[nodiscard]] virtual LocalRead read(std::string_view location) const = 0;
};

/// Reads from disk under its roots; the first root is where relative locations start. Without a root every
/// read is a security error.
class RootedLocalFiles final : public ILocalFiles {
public:
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} * 1024 * 1024;

    explicit RootedLocalFiles(std::vector<std::filesystem::path> roots = {}, std::size_t maxBytes = kDefaultMaxBytes);

    [[nodiscard]] LocalRead read(std::string_view location) const override;
    [[nodiscard]] const std::vector<std::filesystem::path>& roots() const { return roots_; }

private:
    std::vector<std::filesystem::path> roots_;
    std::size_t maxBytes_;
};

}  // namespace platform::files

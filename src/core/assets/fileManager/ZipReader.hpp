// Reads the entries of a zip archive by walking its local file headers; the result is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core::assets::fileManager {

/// The entries in archive order (a later entry with a key already read replaces the earlier one in place),
/// or an error and no entries at all.
struct ZipReadResult {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Walks local headers one after another from the start and stops at the first other signature (normally the
/// central directory); sizes must stand in the local headers. Method 8 is raw DEFLATE, any other method is
/// taken as stored. Entries of compressed size 0 (folders, empty files) are passed over. Every header, name,
/// extra field and data block is checked against the bytes left; an archive that ends inside one, an entry
/// name with "..", a leading "/" or "\", a drive letter or a NUL, data that does not inflate, or an entry or
/// archive larger than its cap once inflated is an error.
class ZipReader {
public:
    static constexpr std::size_t kLocalHeaderSize = 30;
    static constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;

    struct Limits {
        std::size_t maxEntryBytes = std::size_t{64} * 1024 * 1024;
        std::size_t maxTotalBytes = std::size_t{256} * 1024 * 1024;
        std::size_t maxEntries = 65536;
    };

    /// Keys are `prefix` followed by the entry name.
    [[nodiscard]] static ZipReadResult read(std::span<const std::uint8_t> archive, std::string_view prefix,
                                            const Limits& limits);
    [[nodiscard]] static ZipReadResult read(std::span<const std::uint8_t> archive, std::string_view prefix = {}) {
        return read(archive, prefix, Limits{});
    }
    /// Whether an entry name stays inside the archive's folder.
    [[nodiscard]] static bool isSafeEntryName(std::string_view name);
};

}  // namespace core::assets::fileManager

// What one file is: its name (the registry key), URL, extension, kind and version flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::assets::fileManager {

/// A plain value shared by the file that loads it (held by shared pointer there).
class FileInfo {
public:
    static constexpr int UNDEFINED_TYPE = 0;
    static constexpr int IMAGE_TYPE = 1;
    static constexpr int STRING_TYPE = 2;
    static constexpr int BINARY_TYPE = 3;
    static constexpr int ZIP_TYPE = 4;

    /// Kind 0 is told from the extension; 1 and 2 stand; any other kind is binary (3).
    explicit FileInfo(std::string name, int type = UNDEFINED_TYPE, bool useVersion = true);

    [[nodiscard]] int type() const { return type_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    /// What follows the last "." of the name (query cut off); none without a ".".
    [[nodiscard]] const std::optional<std::string>& extension() const { return extension_; }
    /// Puts `root` in front of the URL unless it begins with "http".
    void addRootPath(std::string_view root);

    /// Whether requests carry the assets version.
    bool useVersion = true;
    /// The most bytes a load may bring (the request's body cap, or a local file's size); 0: no cap of its own.
    std::size_t maxBytes = 0;
    /// The largest side a picture may have, checked from its header before decoding; 0: the decoder's limit.
    std::uint32_t maxPictureSide = 0;

    /// The kind a name and a given kind make (the rule of the constructor).
    [[nodiscard]] static int kindOf(std::string_view name, int type);
    /// ".png" and the like: the name without its query, from its last "." to the end (all of it without one).
    [[nodiscard]] static std::string dottedExtension(std::string_view name);

private:
    int type_;
    std::string name_;
    std::string url_;
    std::optional<std::string> extension_;
};

}  // namespace core::assets::fileManager

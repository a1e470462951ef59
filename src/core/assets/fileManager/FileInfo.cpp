/*
 * Sorts a file name into a kind and derives its extension. The name stays as given, while the URL
 * starts as a copy that addRootPath() may prefix. Queries are cut off first, so dots in them do
 * not count.
 */
#include "core/assets/fileManager/FileInfo.hpp"

#include <array>

namespace core::assets::fileManager {

namespace {

constexpr std::array<std::string_view, 5> kImageExtensions = {".png", ".jpg", ".jpeg", ".jxr", ".gif"};
constexpr std::array<std::string_view, 5> kTextExtensions = {".txt", ".pex", ".xml", ".json", ".fnt"};

std::string_view withoutQuery(std::string_view name) {
    const std::size_t query = name.find('?');
    return query == std::string_view::npos ? name : name.substr(0, query);
}

// The match is exact and case-sensitive: ".PNG" is not listed and ends as binary.
bool listed(std::string_view extension, const std::array<std::string_view, 5>& list) {
    for (const std::string_view e : list)
        if (e == extension) return true;
    return false;
}

}  // namespace

std::string FileInfo::dottedExtension(std::string_view name) {
    const std::string_view plain = withoutQuery(name);
    const std::size_t dot = plain.rfind('.');
    return std::string(dot == std::string_view::npos ? plain : plain.substr(dot));
}

int FileInfo::kindOf(std::string_view name, int type) {
    if (type == IMAGE_TYPE || type == STRING_TYPE) return type;
    // A given kind 4 also becomes 3; the zip kind comes only from kind 0 with a ".zip" name.
    if (type != UNDEFINED_TYPE) return BINARY_TYPE;
    const std::string dotted = dottedExtension(name);
    if (listed(dotted, kImageExtensions)) return IMAGE_TYPE;
    if (listed(dotted, kTextExtensions)) return STRING_TYPE;
    if (dotted == ".zip") return ZIP_TYPE;
    return BINARY_TYPE;
}

// type_ is declared before name_, so kindOf() reads the name before it is moved.
FileInfo::FileInfo(std::string name, int type, bool useVersionFlag)
    : useVersion(useVersionFlag), type_(kindOf(name, type)), name_(std::move(name)), url_(name_) {
    const std::string_view plain = withoutQuery(name_);
    if (const std::size_t dot = plain.rfind('.'); dot != std::string_view::npos)
        extension_ = std::string(plain.substr(dot + 1));
}

void FileInfo::addRootPath(std::string_view root) {
    if (url_.starts_with("http")) return;
    // Plain joining without a separator: "cdn/" and "a.png" make "cdn/a.png", and a second call
    // would prefix again.
    url_ = std::string(root) + url_;
}

}  // namespace core::assets::fileManager

/*
 * Turns the arrived archive bytes into one in-memory binary file per entry. completeLoadHandler
 * passes the bytes to unZipFile, which has ZipReader parse them and wraps each result. The object
 * stores nothing until the whole archive has been read, so listeners learn of either a full set of
 * entries or an error.
 */
#include "core/assets/fileManager/FileZip.hpp"

#include "core/common/ErrorLog.hpp"
#include "platform/runtime/FileLoader.hpp"
#include "platform/trace/Trace.hpp"

namespace core::assets::fileManager {

// The base takes over info first, so the prefix must be read from info_ and not from the
// moved-from parameter. The info must not be null.
FileZip::FileZip(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info, ZipReader::Limits limits)
    : FileBinary(runtime, std::move(info)), prefix_(folderPrefix(info_->name())), limits_(limits) {}

// "maps/a/data.zip" gives "maps/a/" and "data.zip" gives ""; only "/" counts as a separator.
std::string FileZip::folderPrefix(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::optional<std::map<std::string, std::shared_ptr<FileBinary>>> FileZip::unZipFile(const ByteArray& bytes,
                                                                                     std::string* error) const {
    ZipReadResult read = ZipReader::read(bytes, prefix_, limits_);
    if (!read) {
        if (error != nullptr) *error = read.error;
        return std::nullopt;
    }
    std::map<std::string, std::shared_ptr<FileBinary>> out;
    for (auto& [key, data] : read.entries) {
        auto entry = std::make_shared<FileBinary>(runtime_, std::make_shared<FileInfo>(key, FileInfo::BINARY_TYPE));
        entry->setInternalContent(FileContent(std::make_shared<const ByteArray>(std::move(data))));
        out[key] = std::move(entry);
    }
    return out;
}

void FileZip::completeLoadHandler(std::string data) {
    inFlight_ = false;
    retireLoader(std::move(loader_));
    auto bytes = std::make_shared<const ByteArray>(data.begin(), data.end());
    std::string error;
    auto entries = unZipFile(*bytes, &error);
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    if (!entries) {
        platform::trace::Trace::write("ERROR:ERROR_LOAD + " + error + "-" + (info_ ? info_->url() : std::string()));
        // Error listeners run before unload(), while the file still has its info.
        dispatchError();
        unload();
        return;
    }
    content_ = FileContent(std::move(bytes));
    entries_ = std::move(entries);
    loaded_ = true;
    // EXTRACTED goes first so that, for a cached archive, the file manager has registered the
    // entries by the time COMPLETE listeners look them up.
    dispatchEventType(EXTRACTED);
    dispatchEventType(COMPLETE);
}

}  // namespace core::assets::fileManager

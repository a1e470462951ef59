/*
 * Holds the steps that file kinds share around a request: checking the info, building the
 * versioned URL, counting failures and letting a loader go. Subclasses issue the requests and call
 * these helpers. The runtime's task queue carries whatever must wait for a later loop turn.
 */
#include "core/assets/fileManager/BaseFile.hpp"

#include "core/assets/AssetsVersion.hpp"
#include "core/common/ErrorLog.hpp"
#include "platform/runtime/FileLoader.hpp"
#include "platform/runtime/Runtime.hpp"

namespace core::assets::fileManager {

using common::ErrorLog;

namespace {
std::shared_ptr<FileInfo> checkedInfo(std::shared_ptr<FileInfo> info) {
    if (!info) {
        ErrorLog::add("file == null");
        throw FileError("file == null");
    }
    if (info->url().empty()) ErrorLog::add("name not found");
    return info;
}
}  // namespace

BaseFile::BaseFile(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info)
    : runtime_(runtime), info_(checkedInfo(std::move(info))) {}

std::string BaseFile::path() const {
    return info_ ? info_->url() : std::string();
}

double BaseFile::progress() const {
    return bytesLoaded_ > 0 && bytesTotal_ > 0 ? bytesLoaded_ / bytesTotal_ : 0;
}

void BaseFile::unload() {
    info_.reset();
    unloaded_ = true;
}

std::string BaseFile::urlVersion(const std::string& url) const {
    if (!info_ || !info_->useVersion) return url;
    const std::string& version = assets_module_namespace::AssetsVersion::version();
    // Under version 0.0, "a.png" becomes "a.png?v=0.0" and "a.png?x=1" becomes "a.png?x=1&v=0.0".
    return url + (url.find('?') == std::string::npos ? "?v=" : "&v=") + version;
}

void BaseFile::retireLoader(std::unique_ptr<platform::runtime::FileLoader> loader) {
    if (!loader) return;
    loader->close();
    loader->removeAllEventListeners();
    // The task's capture keeps the loader alive until the current event has returned; shared
    // ownership keeps the lambda copyable.
    runtime_.tasks().post([retired = std::shared_ptr<platform::runtime::FileLoader>(std::move(loader))] {});
}

void BaseFile::answerUnloaded() {
    std::weak_ptr<BaseFile> weak = weak_from_this();
    runtime_.tasks().post([weak] {
        if (auto self = weak.lock()) self->dispatchError();
    });
}

bool BaseFile::countFailure() {
    ++failures_;
    // Failures 1 and 2 return true and failure 3 false, so three requests run in total.
    return failures_ < MAX_ERROR_LOADED;
}

}  // namespace core::assets::fileManager

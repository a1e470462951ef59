/*
 * Runs one request at a time through a loader that is replaced rather than reused: the end of a
 * request retires it, and a retry or the next load() builds another. inFlight_ spans the whole
 * series of attempts, so further load() calls meanwhile do nothing. Success stores the content and
 * sends "complete"; the last failure sends "error" and unloads the file.
 */
#include "core/assets/fileManager/FileBinary.hpp"

#include "core/common/ErrorLog.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/FileLoader.hpp"
#include "platform/trace/Trace.hpp"

namespace core::assets::fileManager {

using platform::events::Event;
using platform::net::ErrorEvent;

FileBinary::FileBinary(platform::runtime::Runtime& runtime, std::shared_ptr<FileInfo> info)
    : BaseFile(runtime, std::move(info)) {
    const int kind = info_->type();
    if (kind != FileInfo::STRING_TYPE && kind != FileInfo::BINARY_TYPE && kind != FileInfo::ZIP_TYPE) {
        common::ErrorLog::add("type not implemented");
        throw FileError("type not implemented");
    }
    initLoader();
}

FileBinary::~FileBinary() {
    // The listeners capture this, so the loader must not call them once the file is gone.
    if (loader_) {
        loader_->close();
        loader_->removeAllEventListeners();
    }
}

void FileBinary::initLoader() {
    loader_ = std::make_unique<platform::runtime::FileLoader>(runtime_);
    // The data is moved out of the loader before the handler's body runs, so retiring the loader
    // there leaves it intact.
    loader_->addEventListener(Event::COMPLETE, [this](Event&) { completeLoadHandler(std::move(loader_->data)); });
    loader_->addEventListener(ErrorEvent::IO_ERROR, [this](Event& e) { errorLoadHandler(e); });
    loader_->addEventListener(ErrorEvent::SECURITY_ERROR, [this](Event& e) { errorLoadHandler(e); });
    loader_->addEventListener(platform::net::ProgressEvent::PROGRESS, [this](Event& e) { progressHandler(e); });
}

void FileBinary::load() {
    if (unloaded_ || !info_) {
        answerUnloaded();
        return;
    }
    if (inFlight_) return;
    inFlight_ = true;
    if (!loader_) initLoader();
    sendRequest();
}

void FileBinary::sendRequest() {
    loader_->load(urlVersion(info_->url()), info_->maxBytes);
}

void FileBinary::progressHandler(Event& event) {
    if (const auto* progress = event.as<platform::net::ProgressEvent>()) {
        bytesLoaded_ = progress->bytesLoaded;
        bytesTotal_ = progress->bytesTotal;
    }
}

void FileBinary::removeListeners() {
    if (loader_) loader_->removeAllEventListeners();
}

void FileBinary::completeLoadHandler(std::string data) {
    inFlight_ = false;
    retireLoader(std::move(loader_));
    if (info_ && info_->type() == FileInfo::STRING_TYPE) {
        content_ = FileContent(std::move(data));
    } else {
        content_ = FileContent(std::make_shared<const ByteArray>(data.begin(), data.end()));
    }
    loaded_ = true;
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    dispatchEventType(COMPLETE);
}

void FileBinary::errorLoadHandler(Event& event) {
    const std::string url = info_ ? info_->url() : std::string();
    retireLoader(std::move(loader_));
    // inFlight_ stays true across a retry. With three attempts, the first two failures send the
    // request again and the third goes on to report.
    if (countFailure() && info_) {
        initLoader();
        sendRequest();
        return;
    }
    inFlight_ = false;
    const auto* error = event.as<ErrorEvent>();
    platform::trace::Trace::write("ERROR:ERROR_LOAD + " + (error != nullptr ? error->text : event.type()) + "-" + url);
    const auto self = weak_from_this().lock();  // a listener may let go of the last holder
    // Dispatched before unload(), so listeners can still read the file's info.
    dispatchError();
    unload();
}

// No event is sent and the byte counts stay as they were. A later load() would still send a
// request, as loaded_ does not hold it back.
void FileBinary::setInternalContent(FileContent content) {
    content_ = std::move(content);
    loaded_ = true;
    inFlight_ = false;
}

void FileBinary::unload() {
    inFlight_ = false;
    retireLoader(std::move(loader_));
    BaseFile::unload();
}

}  // namespace core::assets::fileManager

/*
 * Loads one location at a time and reports the result by events. load() first calls close(), then
 * either hands a web address to a fresh UrlLoader or posts a task that ends in finishLocal(). Both
 * paths carry the generation number taken at their start; close() raises it, so a callback or task
 * left over from an earlier load finds a mismatch and sends nothing.
 */
#include "platform/runtime/FileLoader.hpp"

#include "platform/net/UrlLoader.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::runtime {

using net::ErrorEvent;

FileLoader::FileLoader(runtime::Runtime& runtime) : runtime_(runtime) {}

FileLoader::~FileLoader() {
    close();
}

bool FileLoader::isRemote(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

void FileLoader::load(std::string_view url, std::size_t maxBytes) {
    close();
    data.clear();
    bytesLoaded = 0;
    bytesTotal = 0;
    loading_ = true;
    // Taken after close() has raised the counter; a copy from before it would make this load look
    // stale at once.
    const std::uint64_t generation = generation_;
    if (isRemote(url)) {
        remote_ = std::make_unique<net::UrlLoader>(runtime_.http());
        remote_->dataFormat = net::UrlLoaderDataFormat::Binary;
        auto current = [this, generation] { return generation == generation_; };
        remote_->addEventListener(events::Event::COMPLETE, [this, current](events::Event&) {
            if (!current()) return;
            loading_ = false;
            // Moved out before any event goes out, so listeners find the bytes in place. On the
            // error path below nothing is moved, and `data` stays empty as load() left it.
            data = std::move(remote_->data);
            bytesLoaded = bytesTotal = static_cast<double>(data.size());
            net::ProgressEvent progress(std::string(net::ProgressEvent::PROGRESS), bytesLoaded, bytesTotal);
            dispatchEvent(progress);
            // A "progress" listener may have called load() or close(); "complete" would then
            // report a request that is already dropped.
            if (current()) dispatchEventType(events::Event::COMPLETE);
        });
        for (const std::string_view type : {ErrorEvent::IO_ERROR, ErrorEvent::SECURITY_ERROR}) {
            remote_->addEventListener(type, [this, current, type](events::Event& e) {
                if (!current()) return;
                loading_ = false;
                const auto* error = e.as<ErrorEvent>();
                sendError(type, error != nullptr ? error->text : std::string());
            });
        }
        remote_->load(net::UrlRequest{.url = std::string(url), .maxBodyBytes = maxBytes});
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    runtime_.tasks().post([this, alive, generation, location = std::string(url), maxBytes] {
        // The weak pointer is tested first because generation_ is read through `this`, which is
        // gone once alive_ has expired.
        if (alive.expired() || generation != generation_) return;
        finishLocal(location, maxBytes);
    });
}

void FileLoader::finishLocal(const std::string& url, std::size_t maxBytes) {
    const std::uint64_t generation = generation_;
    loading_ = false;
    files::LocalRead read = runtime_.files().read(url);
    // The size is checked after the read, and the cap itself still passes: with maxBytes 10, 10
    // bytes complete and 11 end as an I/O error.
    if (read.outcome == files::LocalRead::Outcome::Completed && maxBytes != 0 && read.bytes.size() > maxBytes) {
        read.outcome = files::LocalRead::Outcome::IoError;
        read.errorText = "larger than " + std::to_string(maxBytes) + " bytes";
        read.bytes.clear();
    }
    switch (read.outcome) {
        case files::LocalRead::Outcome::Completed: {
            data = std::move(read.bytes);
            bytesLoaded = bytesTotal = static_cast<double>(data.size());
            net::ProgressEvent progress(std::string(net::ProgressEvent::PROGRESS), bytesLoaded, bytesTotal);
            dispatchEvent(progress);
            if (generation == generation_) dispatchEventType(events::Event::COMPLETE);
            return;
        }
        case files::LocalRead::Outcome::SecurityError:
            sendError(ErrorEvent::SECURITY_ERROR, "Error #2048: Security sandbox violation: " + url);
            return;
        case files::LocalRead::Outcome::IoError:
            sendError(ErrorEvent::IO_ERROR, "Error #2032: Stream Error. URL: " + url + " (" + read.errorText + ")");
            return;
    }
}

void FileLoader::sendError(std::string_view type, const std::string& text) {
    ErrorEvent error(std::string(type), text, type == ErrorEvent::SECURITY_ERROR ? 2048 : 2032);
    dispatchEvent(error);
}

void FileLoader::close() {
    ++generation_;
    loading_ = false;
    // The move below empties remote_, so a second close() only raises the counter. The shared_ptr
    // keeps the posted lambda copyable, which a captured unique_ptr would not.
    if (remote_) {
        remote_->close();
        // A listener of the old loader may be running; let it go on a later turn.
        runtime_.tasks().post([old = std::shared_ptr<net::UrlLoader>(std::move(remote_))] {});
    }
}

}  // namespace platform::runtime

// The runtime's file loader: one request at a time for a local asset or a web address, reported by events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace platform::net {
class UrlLoader;
}
namespace platform::runtime {
class Runtime;
}

namespace platform::runtime {

/// "http://" and "https://" addresses go through the runtime's HTTP layer (its time-outs and its rule of which
/// hosts may be reached); every other location is read from the runtime's local files on a later loop turn,
/// never inside load(). Sends "progress" then "complete" on success, else "ioError" or "securityError"
/// (a platform::net::ErrorEvent with the reason). The runtime must outlive the loader.
class FileLoader : public events::EventDispatcher {
public:
    explicit FileLoader(runtime::Runtime& runtime);
    ~FileLoader() override;
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    /// Starts over: a request in flight is dropped without events. `maxBytes` (0: none of its own) caps the
    /// reply body of a web address and the size of a local file; more ends in "ioError".
    void load(std::string_view url, std::size_t maxBytes = 0);
    /// Abandons the request in flight; no further event is sent for it.
    void close();
    [[nodiscard]] bool loading() const { return loading_; }

    /// The bytes that arrived (text or binary alike).
    std::string data;
    double bytesLoaded = 0;
    double bytesTotal = 0;

    /// Whether a location is a web address that goes to the HTTP layer.
    [[nodiscard]] static bool isRemote(std::string_view url);

private:
    void finishLocal(const std::string& url, std::size_t maxBytes);
    void sendError(std::string_view type, const std::string& text);

    runtime::Runtime& runtime_;
    std::unique_ptr<net::UrlLoader> remote_;
    std::uint64_t generation_ = 0;
    bool loading_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::runtime

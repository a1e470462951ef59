// The runtime's URL loader: one request at a time, reported by events on the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.hpp"
#include "platform/net/Http.hpp"

namespace platform::net {

struct UrlRequest {
    std::string url{};
    HttpMethod method = HttpMethod::Get;
    std::vector<HttpHeader> requestHeaders{};
    std::string data{};
    std::string contentType{};
    /// A tighter cap on the reply body than the transport's own; 0 keeps the transport's.
    std::size_t maxBodyBytes = 0;
    /// False: a redirect is not followed, and the load ends with "ioError" naming it.
    bool followRedirects = true;
};

enum class UrlLoaderDataFormat { Text, Binary };

class HttpStatusEvent : public events::Event {
public:
    static constexpr std::string_view HTTP_STATUS = "httpStatus";
    static constexpr std::string_view HTTP_RESPONSE_STATUS = "httpResponseStatus";
    HttpStatusEvent(std::string type, int status) : events::Event(std::move(type)), status(status) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;
    int status;
    std::vector<HttpHeader> responseHeaders;
    std::string responseURL;
};

/// "ioError" and "securityError", with the error text.
class ErrorEvent : public events::Event {
public:
    static constexpr std::string_view IO_ERROR = "ioError";
    static constexpr std::string_view SECURITY_ERROR = "securityError";
    static constexpr std::string_view ERROR = "error";
    ErrorEvent(std::string type, std::string text, int errorID = 0)
        : events::Event(std::move(type)), text(std::move(text)), errorID(errorID) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;
    std::string text;
    int errorID;
};

class ProgressEvent : public events::Event {
public:
    static constexpr std::string_view PROGRESS = "progress";
    ProgressEvent(std::string type, double bytesLoaded, double bytesTotal)
        : events::Event(std::move(type)), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;
    double bytesLoaded;
    double bytesTotal;
};

/// Sends, in order: "open"; "httpResponseStatus" and "httpStatus" when a status arrives; then
/// "progress" and "complete" for a 2xx status, or "ioError" for any other outcome (the reply body
/// stays in `data`), or "securityError" for a URL the runtime may not reach.
class UrlLoader : public events::EventDispatcher {
public:
    explicit UrlLoader(IHttpTransport& transport) : transport_(transport) {}
    ~UrlLoader() override;

    void load(const UrlRequest& request);
    /// Abandons the request in flight; no further event is sent for it.
    void close();

    UrlLoaderDataFormat dataFormat = UrlLoaderDataFormat::Text;
    /// The reply body (text, or raw bytes in binary format).
    std::string data;
    double bytesLoaded = 0;
    double bytesTotal = 0;
    [[nodiscard]] bool loading() const { return pending_ != 0; }

private:
    void finish(const HttpResponse& response, const std::string& url);

    IHttpTransport& transport_;
    IHttpTransport::RequestId pending_ = 0;
    /// Bumped by load() and close(), so a listener that starts over stops the events of the old request.
    std::uint64_t generation_ = 0;
};

}  // namespace platform::net

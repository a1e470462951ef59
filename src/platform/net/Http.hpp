// HTTP transport contract: requests that complete on a later pump of the frame loop, never blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

enum class HttpMethod { Get, Post, Delete };

[[nodiscard]] std::string_view methodName(HttpMethod method);

struct HttpHeader {
    std::string name{};
    std::string value{};
};

struct HttpRequest {
    std::string url{};
    HttpMethod method = HttpMethod::Get;
    std::vector<HttpHeader> headers{};
    /// Request body (text or bytes); sent for POST.
    std::string body{};
    /// Content-Type of the body; empty means "application/x-www-form-urlencoded" for POST.
    std::string contentType{};
    /// A tighter cap on the reply body than the transport's own; 0 keeps the transport's.
    std::size_t maxBodyBytes = 0;
    /// False: a redirect is not followed, and the request ends as an IoError naming it.
    bool followRedirects = true;
};

enum class HttpOutcome {
    Completed,      ///< an HTTP status came back (any status); the body is complete
    IoError,        ///< no usable reply: connection, TLS, time-out, body too large, cancelled by limits
    SecurityError,  ///< refused before sending: the URL is not one the runtime may reach
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::IoError;
    int status = 0;  ///< 0 when no status arrived
    std::vector<HttpHeader> headers{};
    std::string body{};  ///< kept for error statuses too
    std::string url{};   ///< the final URL after redirects
    std::string errorText{};
};

/// Limits every request carries. libcurl never times out by default; we always do.
struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    long lowSpeedLimitBytesPerSec = 16;
    long lowSpeedTimeSec = 15;
    std::size_t maxBodyBytes = std::size_t{32} * 1024 * 1024;
    long maxRedirects = 5;
};

/// Whether the runtime may send a request to this URL: https anywhere, http only to the loopback
/// host (127.0.0.0/8, ::1, localhost). Anything else is a security error.
[[nodiscard]] bool isAllowedRequestUrl(std::string_view url);

class IHttpTransport {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~IHttpTransport() = default;
    /// Starts a request. The completion runs from a later pump(), never inside send().
    virtual RequestId send(HttpRequest request, Completion completion) = 0;
    /// Drops a request; its completion is never called.
    virtual void cancel(RequestId id) = 0;
    /// Moves every transfer along without blocking and runs the completions that are due.
    virtual void pump() = 0;
    [[nodiscard]] virtual std::size_t activeCount() const = 0;
};

}  // namespace platform::net

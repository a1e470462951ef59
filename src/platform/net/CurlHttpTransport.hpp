// IHttpTransport over libcurl's multi interface, pumped once per frame; TLS verification stays on.
#pragma once

#include <memory>

#include "platform/net/Http.hpp"

namespace platform::net {

class CurlHttpTransport final : public IHttpTransport {
public:
    explicit CurlHttpTransport(HttpLimits limits = {});
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    RequestId send(HttpRequest request, Completion completion) override;
    void cancel(RequestId id) override;
    void pump() override;
    [[nodiscard]] std::size_t activeCount() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net

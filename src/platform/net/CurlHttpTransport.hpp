// IHttpTransport over libcurl's multi interface, pumped once per frame; TLS verification stays on. The trusted
// authorities are read once into one store that every connection shares, and each pump hands libcurl one new
// request, so that a burst does not run all its TLS handshakes in one frame.
#pragma once

#include <memory>
#include <string>

#include "platform/net/Http.hpp"

namespace platform::net {

class CurlHttpTransport final : public IHttpTransport {
public:
    /// `extraAuthoritiesPem`: certificates trusted besides the system's (empty: the system's only). They join the
    /// system bundle in one set; the system's folder of authorities stays trusted too, and verification stays on.
    explicit CurlHttpTransport(HttpLimits limits = {}, std::string extraAuthoritiesPem = {});
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    RequestId send(HttpRequest request, Completion completion) override;
    void cancel(RequestId id) override;
    void pump() override;
    [[nodiscard]] std::size_t activeCount() const override;

    /// The system's bundle of authorities, as libcurl was built to read it; empty when there is none to read.
    [[nodiscard]] static std::string systemAuthorities();
    /// The set every transfer verifies against when extra authorities are given: the system bundle, then them.
    [[nodiscard]] const std::string& trustedBundle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::net

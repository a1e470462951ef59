// The social network where none is configured: not supported, never authenticated, every request does nothing.
#pragma once

#include <stdexcept>

#include "platform/ext/ISocialNetworkExtension.hpp"

namespace platform::ext {

/// Test fakes derive from it and override what they script.
class UnsupportedSocialNetworkExtension : public ISocialNetworkExtension {
public:
    // Callers ask this first. The requests below send no event, so code that waited for an answer
    // would wait without end.
    [[nodiscard]] bool isSupported() const override { return false; }
    void create() override {}
    [[nodiscard]] bool isSocialNetworkSupported() const override { return false; }
    void init(const std::string&, const std::string&) override {}
    [[nodiscard]] bool isAuthenticated() const override { return false; }
    // None of LOGGED_IN, LOGIN_CANCELLED or LOGIN_FAILED follows here.
    void authenticate(const std::string&) override {}
    void requestMe() override {}
    // An empty token together with expiry 0 is what the interface promises while not
    // authenticated, which is the constant state here.
    [[nodiscard]] std::string accessToken() const override { return {}; }
    [[nodiscard]] long long accessTokenExpiry() const override { return 0; }
    // Returns quietly instead of throwing std::logic_error, and no dialog event follows.
    void showGameRequestDialog(const std::string&, const std::string&, const std::string&,
                               const std::optional<std::string>&, const std::optional<std::string>&,
                               const std::optional<std::string>&) override {}
    void showRequestDialog(const std::string&, const std::string&, const std::string&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&) override {}
    // The path, method and parameters are ignored, and neither RAW_RESPONSE nor REQUEST_FAILED is
    // sent.
    void graphRequest(const std::string&, const std::string&, const nlohmann::ordered_json&,
                      const std::string&) override {}
};

}  // namespace platform::ext

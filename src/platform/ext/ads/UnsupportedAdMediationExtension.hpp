// Ad mediation where none is configured (no publisher key): not supported, no ad is ever available, every call
// does nothing and no notification follows.
#pragma once

#include "platform/ext/ads/IAdMediationExtension.hpp"

namespace platform::ext::ads {

/// Test fakes derive from it and override what they script.
class UnsupportedAdMediationExtension : public IAdMediationExtension {
public:
    class Channel : public IIncentivizedAdChannel {
    public:
        void fetch(const std::optional<std::string>&) override {}
        [[nodiscard]] bool isAvailable(const std::optional<std::string>&) const override { return false; }
        void show(const std::optional<std::string>&) override {}
        void setUserIdentifier(const std::string&) override {}
    };

    [[nodiscard]] bool isSupported() const override { return false; }
    void start(const std::string&, int) override {}
    [[nodiscard]] IAdChannel& interstitial() override { return interstitial_; }
    [[nodiscard]] IIncentivizedAdChannel& incentivized() override { return incentivized_; }

private:
    Channel interstitial_;
    Channel incentivized_;
};

}  // namespace platform::ext::ads

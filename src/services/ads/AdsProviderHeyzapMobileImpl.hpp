// The ad-mediation provider over the device's ad-mediation extension; made and owned by the ads module.
#pragma once

#include <optional>
#include <string>

#include "services/ads/IHeyzapProvider.hpp"

namespace services::ads {

/// Without a publisher key the service is unsupported: nothing is fetched or shown and every availability
/// answer is false (said once on the trace). The key is a secret: it is never written anywhere.
class AdsProviderHeyzapMobileImpl final : public IHeyzapProvider {
public:
    explicit AdsProviderHeyzapMobileImpl(std::string publisherKey, bool disableAutoFetch = false);
    ~AdsProviderHeyzapMobileImpl() override;

    void fetch(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    [[nodiscard]] bool isAvailable(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    void setUserIdentifier(const std::string& id) override;
    void show(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    void destroy() override;

    /// The flag the extension is started with: 1 with automatic fetching off, else 0.
    [[nodiscard]] int startFlags() const noexcept { return startFlags_; }
    [[nodiscard]] bool supported() const noexcept { return supported_; }

private:
    void noteUnsupported();

    int startFlags_;
    bool supported_;
    bool unsupportedNoted_ = false;
    bool destroyed_ = false;
};

}  // namespace services::ads

// The game's cross-promotion manager: the base manager over a MobileAssetsSynchronizer built from the manifest
// address and the file and resource managers. Owns that synchroniser.
#pragma once

#include <memory>
#include <string>

#include "services/crosspromo/BaseCrossPromotionManager.hpp"

namespace services::crosspromo {

class MobileCrossPromotionManager final : public BaseCrossPromotionManager {
public:
    /// Builds the synchroniser from the address, the file and resource managers and the runtime (none without
    /// a runtime: then nothing is ever read or ready).
    MobileCrossPromotionManager(std::string remoteServerUrl, Services services);

    /// False without a manifest address.
    [[nodiscard]] bool isEnabled() const override { return !remoteServerUrl_.empty(); }
    [[nodiscard]] const std::string& remoteServerUrl() const { return remoteServerUrl_; }

private:
    std::string remoteServerUrl_;
};

}  // namespace services::crosspromo

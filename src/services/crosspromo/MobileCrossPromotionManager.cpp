/*
 * Picks the synchroniser for the base manager, or none when there is no runtime to work in, and
 * keeps the manifest address that decides whether the service is enabled.
 */
#include "services/crosspromo/MobileCrossPromotionManager.hpp"

#include <utility>

#include "services/crosspromo/sync/MobileAssetsSynchronizer.hpp"

namespace services::crosspromo {

namespace {

std::shared_ptr<sync::IAssetsSynchronizer> synchronizerFor(const std::string& url,
                                                           const BaseCrossPromotionManager::Services& services) {
    if (services.runtime == nullptr) return nullptr;
    return std::make_shared<sync::MobileAssetsSynchronizer>(url, services.fileManager, services.resourceManager,
                                                            *services.runtime);
}

}  // namespace

// The services are copied into the base, since synchronizerFor reads them in the same call and
// argument order is unspecified. The address is moved only after the base is built.
MobileCrossPromotionManager::MobileCrossPromotionManager(std::string remoteServerUrl, Services services)
    : BaseCrossPromotionManager(synchronizerFor(remoteServerUrl, services), services),
      remoteServerUrl_(std::move(remoteServerUrl)) {}

}  // namespace services::crosspromo

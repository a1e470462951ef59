/*
 * Joins the synchronizer's own folder constant to the data folder, so the cache name read here
 * follows that constant.
 */
#include "product/LocalFileRoots.hpp"

#include "services/crosspromo/sync/MobileAssetsSynchronizer.hpp"

namespace product {

std::vector<std::filesystem::path> localFileRoots(const std::filesystem::path& assetRoot,
                                                  const std::filesystem::path& dataDir) {
    return {assetRoot, dataDir / services::crosspromo::sync::MobileAssetsSynchronizer::CACHE_FOLDER};
}

}  // namespace product

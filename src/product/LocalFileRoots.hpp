// The folders a run reads local files from: the asset root, and the cross-promotion cache in the data folder.
#pragma once

#include <filesystem>
#include <vector>

namespace product {

/// The asset root first (relative locations start there), then `dataDir`/"CachedXPromoFiles", whose files the
/// file service reads by their "file:///" addresses. Nothing else of the data folder is readable through them.
[[nodiscard]] std::vector<std::filesystem::path> localFileRoots(const std::filesystem::path& assetRoot,
                                                                const std::filesystem::path& dataDir);

}  // namespace product

// One assets set of a widget: the textures set it serves, its layout file and its pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/crosspromo/manifest/CrossPromoImage.hpp"

namespace services::crosspromo::manifest {

/// Read-only once built; owns its images (shared, so a caller may keep one).
class CrossPromoWidgetAssets {
public:
    using Images = std::vector<std::shared_ptr<const CrossPromoImage>>;

    CrossPromoWidgetAssets(std::int32_t texturesSetIndex, std::string guiConfigName, Images images)
        : texturesSetIndex_(texturesSetIndex), guiConfigName_(std::move(guiConfigName)), images_(std::move(images)) {}

    [[nodiscard]] std::int32_t texturesSetIndex() const { return texturesSetIndex_; }
    /// The layout's file name, relative to the widget's assetsUrl.
    [[nodiscard]] const std::string& guiConfigName() const { return guiConfigName_; }
    [[nodiscard]] const Images& images() const { return images_; }

private:
    std::int32_t texturesSetIndex_;
    std::string guiConfigName_;
    Images images_;
};

}  // namespace services::crosspromo::manifest

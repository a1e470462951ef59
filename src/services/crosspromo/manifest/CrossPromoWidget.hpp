// One widget of a configuration: its kind, where its files are, its layout's special buttons, its assets sets
// and its menu buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/crosspromo/manifest/CrossPromoWidgetAssets.hpp"
#include "services/crosspromo/manifest/WidgetButtonInfo.hpp"

namespace services::crosspromo::manifest {

/// Read-only once built; owns its assets sets (shared) and its menu buttons.
class CrossPromoWidget {
public:
    using AssetsSets = std::vector<std::shared_ptr<const CrossPromoWidgetAssets>>;

    CrossPromoWidget(std::string id, std::string type, std::string assetsUrl, std::string hitAreaButtonName,
                     std::string closeButtonName, AssetsSets assets, std::vector<WidgetButtonInfo> menuButtons)
        : id_(std::move(id)),
          type_(std::move(type)),
          assetsUrl_(std::move(assetsUrl)),
          hitAreaButtonName_(std::move(hitAreaButtonName)),
          closeButtonName_(std::move(closeButtonName)),
          assets_(std::move(assets)),
          menuButtons_(std::move(menuButtons)) {}

    [[nodiscard]] const std::string& id() const { return id_; }
    /// As written; compare it lower-cased.
    [[nodiscard]] const std::string& type() const { return type_; }
    /// Prefix of the widget's file addresses; file names are appended with no separator.
    [[nodiscard]] const std::string& assetsUrl() const { return assetsUrl_; }
    [[nodiscard]] const std::string& hitAreaButtonName() const { return hitAreaButtonName_; }
    [[nodiscard]] const std::string& closeButtonName() const { return closeButtonName_; }
    /// The first assets set, in document order, serving that textures set; null when none does.
    [[nodiscard]] std::shared_ptr<const CrossPromoWidgetAssets> getAssets(std::int32_t texturesSetIndex) const {
        for (const auto& set : assets_) {
            if (set->texturesSetIndex() == texturesSetIndex) return set;
        }
        return nullptr;
    }
    /// Empty when the widget has no buttons element.
    [[nodiscard]] const std::vector<WidgetButtonInfo>& menuButtons() const { return menuButtons_; }

private:
    std::string id_;
    std::string type_;
    std::string assetsUrl_;
    std::string hitAreaButtonName_;
    std::string closeButtonName_;
    AssetsSets assets_;
    std::vector<WidgetButtonInfo> menuButtons_;
};

}  // namespace services::crosspromo::manifest

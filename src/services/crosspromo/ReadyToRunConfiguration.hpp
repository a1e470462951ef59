// The widget findReadyToRunWidget chose, with its configuration; keeps the manifest it came from alive.
#pragma once

#include <memory>

#include "services/crosspromo/ICrossPromotionManager.hpp"

namespace services::crosspromo::manifest {
class CrossPromoConfiguration;
class CrossPromoWidget;
}  // namespace services::crosspromo::manifest

namespace services::crosspromo {

class ReadyToRunConfiguration final : public WidgetConfiguration {
public:
    ReadyToRunConfiguration(std::shared_ptr<const manifest::CrossPromoConfiguration> configuration,
                            std::shared_ptr<const manifest::CrossPromoWidget> widget);

    [[nodiscard]] const std::shared_ptr<const manifest::CrossPromoConfiguration>& configuration() const {
        return configuration_;
    }
    [[nodiscard]] const std::shared_ptr<const manifest::CrossPromoWidget>& widget() const { return widget_; }

    /// When true the widget's textures go when it stops.
    bool clearTexturesAfterCloseWidget = true;

private:
    std::shared_ptr<const manifest::CrossPromoConfiguration> configuration_;
    std::shared_ptr<const manifest::CrossPromoWidget> widget_;
};

}  // namespace services::crosspromo

// One promotion campaign of the manifest: its id, order, landing page and widgets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/crosspromo/manifest/CrossPromoWidget.hpp"

namespace services::crosspromo::manifest {

/// Read-only once built; owns its widgets (shared, so a chosen widget can outlive the list).
class CrossPromoConfiguration {
public:
    using Widgets = std::vector<std::shared_ptr<const CrossPromoWidget>>;

    CrossPromoConfiguration(std::string id, std::int32_t order, std::string landingPageURL, Widgets widgets)
        : id_(std::move(id)), order_(order), landingPageURL_(std::move(landingPageURL)), widgets_(std::move(widgets)) {}

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] std::int32_t order() const { return order_; }
    /// The page any of its widgets' hit areas opens.
    [[nodiscard]] const std::string& landingPageURL() const { return landingPageURL_; }
    [[nodiscard]] const Widgets& widgets() const { return widgets_; }

private:
    std::string id_;
    std::int32_t order_;
    std::string landingPageURL_;
    Widgets widgets_;
};

}  // namespace services::crosspromo::manifest

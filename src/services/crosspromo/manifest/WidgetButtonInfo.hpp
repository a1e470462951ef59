// A menu button of a widget: the layout button's name and the page it opens; also the menu-button events' data.
#pragma once

#include <string>

namespace services::crosspromo::manifest {

/// Read-only once built; a plain value.
class WidgetButtonInfo {
public:
    explicit WidgetButtonInfo(std::string buttonName = {}, std::string landingUrl = {})
        : buttonName_(std::move(buttonName)), landingUrl_(std::move(landingUrl)) {}

    [[nodiscard]] const std::string& buttonName() const { return buttonName_; }
    [[nodiscard]] const std::string& landingUrl() const { return landingUrl_; }

    friend bool operator==(const WidgetButtonInfo&, const WidgetButtonInfo&) = default;

private:
    std::string buttonName_;
    std::string landingUrl_;
};

}  // namespace services::crosspromo::manifest

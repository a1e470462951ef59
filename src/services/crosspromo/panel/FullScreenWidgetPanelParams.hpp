// What a full-screen widget panel is opened with: its layout, the names of its close button and hit area, and
// its landing URL.
#pragma once

#include <string>

namespace services::crosspromo::panel {

/// Read-only; handed to the panel manager's open() as a std::shared_ptr (of this record or a derived one).
class FullScreenWidgetPanelParams {
public:
    FullScreenWidgetPanelParams(std::string guiConfig, std::string closeButtonName, std::string hitAreaName,
                                std::string landingUrl)
        : guiConfig_(std::move(guiConfig)),
          closeButtonName_(std::move(closeButtonName)),
          hitAreaName_(std::move(hitAreaName)),
          landingUrl_(std::move(landingUrl)) {}
    virtual ~FullScreenWidgetPanelParams() = default;

    /// The layout document (XML text).
    [[nodiscard]] const std::string& guiConfig() const { return guiConfig_; }
    [[nodiscard]] const std::string& closeButtonName() const { return closeButtonName_; }
    [[nodiscard]] const std::string& hitAreaName() const { return hitAreaName_; }
    [[nodiscard]] const std::string& landingUrl() const { return landingUrl_; }

private:
    std::string guiConfig_;
    std::string closeButtonName_;
    std::string hitAreaName_;
    std::string landingUrl_;
};

}  // namespace services::crosspromo::panel

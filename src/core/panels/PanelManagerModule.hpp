// The module that makes the panel manager over the application context and serves it as IPanelManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/panelManager/PanelManager.hpp"

namespace core::panels {

/// Owns the manager; it stays alive after destroy() for whoever holds it.
class PanelManagerModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "PanelManagerModule";
    static constexpr std::string_view INTERFACE_IPANEL_MANAGER = panelManager::IPanelManager::kQualifiedName;

    PanelManagerModule();
    /// Makes the manager and reports ready at once; reads no parameter.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<IPanelManager> for INTERFACE_IPANEL_MANAGER once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

private:
    std::shared_ptr<panelManager::PanelManager> manager_;
};

}  // namespace core::panels

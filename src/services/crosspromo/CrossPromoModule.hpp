// The module that makes the cross-promotion manager over the context's services and serves it as
// ICrossPromotionManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/crosspromo/MobileCrossPromotionManager.hpp"

namespace services::crosspromo {

/// Owns the manager until destroy().
class CrossPromoModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "CrossPromoModule";
    static constexpr std::string_view INTERFACE_CROSS_PROMOTION_MANAGER = ICrossPromotionManager::kQualifiedName;
    /// Text: the address of the remote cross-promotion manifest.
    static constexpr std::string_view PARAM_REMOTE_SERVER_URL = "param.CrossPromoModuleMobile.remoteServerURL";

    CrossPromoModule();
    ~CrossPromoModule() override;
    CrossPromoModule(const CrossPromoModule&) = delete;
    CrossPromoModule& operator=(const CrossPromoModule&) = delete;
    /// Makes the manager with the address (empty when absent), the GUI builder, panel manager, texture, file and
    /// resource managers of the context and the stage's runtime, and reports ready at once; it reads nothing.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<ICrossPromotionManager> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Destroys the manager and lets it go.
    void destroy() override;
    [[nodiscard]] const std::shared_ptr<MobileCrossPromotionManager>& manager() const { return manager_; }

private:
    std::shared_ptr<MobileCrossPromotionManager> manager_;
};

}  // namespace services::crosspromo

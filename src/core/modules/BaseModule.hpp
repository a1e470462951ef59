// Base of every module: holds its info and interface names; subclasses report readiness through the two handlers.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/IModule.hpp"
#include "core/modules/IModuleInfo.hpp"

namespace core::modules {

class BaseModule : public IModule {
public:
    /// Does nothing; a subclass sets itself up and then reports.
    void initialize(IApplicationContext& context, const ParametersPtr& params) override;
    [[nodiscard]] std::shared_ptr<IModuleInfo> getModuleInfo() const override { return info_; }
    [[nodiscard]] const std::vector<std::string>& getInterfaces() const override { return interfaces_; }
    /// Empty (null) unless a subclass serves the interface.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    void destroy() override {}
    /// "[object <ClassName>]", the class's own unqualified name.
    [[nodiscard]] std::string toString() const override;

protected:
    /// Sends "event.modules.moduleInitialized" carrying this module.
    void handleModuleInitialization();
    /// Sends "event.modules.moduleInitializedWithErrors" carrying this module.
    void handleModuleInitializationWithErrors();

    std::vector<std::string> interfaces_;
    std::shared_ptr<IModuleInfo> info_;
};

}  // namespace core::modules

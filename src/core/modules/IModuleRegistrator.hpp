// The registry behind the application context: holds the modules (shared) and runs their initialisation chain.
#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "core/modules/IModule.hpp"
#include "core/modules/Parameters.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core {
class IApplicationContext;
}

namespace core::modules {

/// Sends ApplicationContextEvent "event.appContext.initialized" and "event.appContext.moduleReinitialized".
class IModuleRegistrator : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.modules::IModuleRegistrator";

    /// False for a null module or one without info; throws WrongStateError or DuplicateModuleError.
    virtual bool addModule(const std::shared_ptr<IModule>& module) = 0;
    [[nodiscard]] virtual std::shared_ptr<IModule> getModule(std::string_view name) const = 0;
    /// The first registered module whose getRealization answers for the name.
    [[nodiscard]] virtual std::shared_ptr<IModule> getModuleFor(std::string_view fullyQualifiedName) const = 0;
    virtual void reinitModule(const std::shared_ptr<IModule>& module) = 0;
    /// The context must outlive the registrator's use of it.
    virtual void startInitialization(IApplicationContext& context, const ParametersPtr& params) = 0;
    [[nodiscard]] virtual bool isInitializationStarted() const = 0;
    virtual void destroy() = 0;
    /// What the reported modules registered under the name; empty when nothing.
    [[nodiscard]] virtual std::any getRealization(std::string_view fullyQualifiedName) const = 0;
    /// Registered modules in state 4, in registration order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<IModule>> getModulesInitializedWithErrors() const = 0;
};

}  // namespace core::modules

// The application context: the one registry of modules and of the realizations they serve.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/IModule.hpp"
#include "core/modules/Parameters.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace core {

class IRealizationProvider;

/// Sends "event.appContext.initialized" once the last module has reported ready.
class IApplicationContext : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core::IApplicationContext";

    virtual void initialize(const modules::ParametersPtr& params) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual std::shared_ptr<modules::IModule> getModule(std::string_view name) const = 0;
    virtual void addModule(const std::shared_ptr<modules::IModule>& module) = 0;
    virtual void reinitModule(const std::shared_ptr<modules::IModule>& module) = 0;
    /// Null removes the provider.
    virtual void setRealizationProvider(std::shared_ptr<IRealizationProvider> provider) = 0;
    /// From the modules that have reported, then from the provider; empty when neither has it.
    [[nodiscard]] virtual std::any getRealizationByName(std::string_view fullyQualifiedName) const = 0;
    [[nodiscard]] virtual std::shared_ptr<modules::IModule> getModuleForName(
        std::string_view fullyQualifiedName) const = 0;
    [[nodiscard]] virtual modules::ParametersPtr getInitParameters() const = 0;
    [[nodiscard]] virtual std::vector<std::shared_ptr<modules::IModule>> getModulesInitializedWithErrors() const = 0;

    /// The realization of interface I (declares kQualifiedName), or null.
    template <class I>
    [[nodiscard]] std::shared_ptr<I> getRealization() const {
        const std::any found = getRealizationByName(I::kQualifiedName);
        if (const auto* p = std::any_cast<std::shared_ptr<I>>(&found)) return *p;
        return nullptr;
    }
    template <class I>
    [[nodiscard]] std::shared_ptr<modules::IModule> getModuleFor() const {
        return getModuleForName(I::kQualifiedName);
    }
};

}  // namespace core

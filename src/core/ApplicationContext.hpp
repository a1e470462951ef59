// The application context: owns its module registry, shares the modules and the realizations they serve.
#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "core/IApplicationContext.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/modules/IModuleRegistrator.hpp"
#include "platform/time/Clock.hpp"

namespace core {

/// Sends a copy of each "event.appContext.initialized" and "event.appContext.moduleReinitialized" of its registry.
class ApplicationContext : public IApplicationContext {
public:
    /// `clock` times the registry's debug lines; null means a SystemClock. A given clock must outlive this.
    explicit ApplicationContext(const platform::time::IClock* clock = nullptr);
    /// Runs on a registry made elsewhere (tests, other products).
    explicit ApplicationContext(std::unique_ptr<modules::IModuleRegistrator> registrator);
    ~ApplicationContext() override;

    void initialize(const modules::ParametersPtr& params) override;
    [[nodiscard]] bool isInitialized() const override;
    void destroy() override;
    [[nodiscard]] std::shared_ptr<modules::IModule> getModule(std::string_view name) const override;
    void addModule(const std::shared_ptr<modules::IModule>& module) override;
    void reinitModule(const std::shared_ptr<modules::IModule>& module) override;
    void setRealizationProvider(std::shared_ptr<IRealizationProvider> provider) override;
    [[nodiscard]] std::any getRealizationByName(std::string_view fullyQualifiedName) const override;
    [[nodiscard]] std::shared_ptr<modules::IModule> getModuleForName(
        std::string_view fullyQualifiedName) const override;
    [[nodiscard]] modules::ParametersPtr getInitParameters() const override { return params_; }
    [[nodiscard]] std::vector<std::shared_ptr<modules::IModule>> getModulesInitializedWithErrors() const override;

private:
    void forward(platform::events::Event& event);

    std::unique_ptr<modules::IModuleRegistrator> registrator_;
    std::shared_ptr<IRealizationProvider> provider_;
    modules::ParametersPtr params_;
};

}  // namespace core

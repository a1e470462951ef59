// The module registry: validates, layers and initialises the modules one at a time; it shares ownership of them.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/SimpleMap.hpp"
#include "core/modules/IModuleRegistrator.hpp"
#include "core/modules/ModuleDependencySolver.hpp"
#include "platform/time/Clock.hpp"

namespace core::modules {

/// Single-threaded and re-entrant: a module that reports inside its initialize() has the next one
/// initialised before that call returns.
class DefaultModuleRegistrator : public IModuleRegistrator {
public:
    /// `clock` times the debug lines; null means a SystemClock of its own. A given clock must outlive this.
    explicit DefaultModuleRegistrator(const platform::time::IClock* clock = nullptr);
    ~DefaultModuleRegistrator() override;

    bool addModule(const std::shared_ptr<IModule>& module) override;
    [[nodiscard]] std::shared_ptr<IModule> getModule(std::string_view name) const override;
    [[nodiscard]] std::shared_ptr<IModule> getModuleFor(std::string_view fullyQualifiedName) const override;
    /// Throws std::logic_error before initialisation has started (there is no context to hand over yet).
    void reinitModule(const std::shared_ptr<IModule>& module) override;
    void startInitialization(IApplicationContext& context, const ParametersPtr& params) override;
    [[nodiscard]] bool isInitializationStarted() const override { return started_; }
    /// Destroys every module (state 5) and forgets them; realizations and the started mark stay.
    void destroy() override;
    [[nodiscard]] std::any getRealization(std::string_view fullyQualifiedName) const override;
    [[nodiscard]] std::vector<std::shared_ptr<IModule>> getModulesInitializedWithErrors() const override;
    /// The initialisation order in its dependency layers; empty until the start. Each layer is also written to
    /// the debug output at the start ("Module layer 1: A,B").
    [[nodiscard]] const std::vector<std::vector<std::string>>& initializationLayers() const { return layers_; }

private:
    struct PendingReinit {
        std::shared_ptr<IModule> module;
        std::int64_t startTime;
    };

    void validate() const;
    void initializeModuleAt(std::size_t place);
    void onModuleReport(platform::events::Event& event);
    void onModuleReinitReport(platform::events::Event& event);
    void subscribeReport(IModule& module);
    void unsubscribeReport(IModule& module);
    void storeRealizations(const IModule& module);
    [[nodiscard]] std::int64_t now() const { return clock_->getTimer(); }

    core::common::SimpleMap<std::shared_ptr<IModule>> modules_;
    core::common::SimpleMap<std::any> realizations_;
    ModuleDependencySolver solver_;
    std::vector<std::string> order_;
    std::vector<std::vector<std::string>> layers_;
    std::size_t place_ = 0;
    bool started_ = false;
    IApplicationContext* context_ = nullptr;
    ParametersPtr params_;
    std::int64_t startTime_ = 0;
    std::vector<PendingReinit> reinits_;

    std::unique_ptr<platform::time::IClock> ownClock_;
    const platform::time::IClock* clock_;
};

}  // namespace core::modules

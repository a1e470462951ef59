// The module registry: validates, layers and initialises the modules one at a time; it shares ownership of them.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/IModuleRegistrator.hpp"
#include "core/modules/ModuleDependencySolver.hpp"
#include "platform/runtime/Clock.hpp"
#include "util/SimpleMap.hpp"

namespace core::modules {

/// Single-threaded and re-entrant: a module that reports inside its initialize() has the next one
/// initialised before that call returns.
class DefaultModuleRegistrator : public IModuleRegistrator {
public:
    /// `clock` times the debug lines; null means a SystemClock of its own. A given clock must outlive this.
    explicit DefaultModuleRegistrator(const platform::runtime::IClock* clock = nullptr);
    ~DefaultModuleRegistrator() override;

    bool addModule(const std::shared_ptr<IModule>& module) override;
    [[nodiscard]] std::shared_ptr<IModule> getModule(std::string_view name) const override;
    [[nodiscard]] std::shared_ptr<IModule> getModuleFor(std::string_view fullyQualifiedName) const override;
    /// Throws std::logic_error before initialisation has started (there is no context to hand over yet).
    void reinitModule(const std::shared_ptr<IModule>& module) override;
    void startInitialization(IApplicationContext& context, const ParametersPtr& params) override;
    [[nodiscard]] bool isInitializationStarted() const override { return _started; }
    /// Destroys every module (state 5) and forgets them; realizations and the started mark stay.
    void destroy() override;
    [[nodiscard]] std::any getRealization(std::string_view fullyQualifiedName) const override;
    [[nodiscard]] std::vector<std::shared_ptr<IModule>> getModulesInitializedWithErrors() const override;

private:
    struct PendingReinit {
        std::shared_ptr<IModule> module;
        std::int64_t startTime;
    };

    void validate() const;
    void initializeModuleAt(std::size_t place);
    void onModuleReport(platform::runtime::Event& event);
    void onModuleReinitReport(platform::runtime::Event& event);
    void subscribeReport(IModule& module);
    void unsubscribeReport(IModule& module);
    void storeRealizations(const IModule& module);
    [[nodiscard]] std::int64_t now() const { return _clock->getTimer(); }

    util::SimpleMap<std::shared_ptr<IModule>> _modules;
    util::SimpleMap<std::any> _realizations;
    ModuleDependencySolver _solver;
    std::vector<std::string> _order;
    std::size_t _place = 0;
    bool _started = false;
    IApplicationContext* _context = nullptr;
    ParametersPtr _params;
    std::int64_t _startTime = 0;
    std::vector<PendingReinit> _reinits;

    std::unique_ptr<platform::runtime::IClock> _ownClock;
    const platform::runtime::IClock* _clock;
};

}  // namespace core::modules

// What a product supplies to the start-up: modules, their shared parameters, loop parameters, preloader, game.
#pragma once

#include <memory>
#include <vector>

#include "core/app/params/ApplicationMainLoopParameters.hpp"
#include "core/modules/IModule.hpp"
#include "core/modules/Parameters.hpp"

namespace core {
class IApplicationContext;
class IRealizationProvider;
}  // namespace core
namespace core::app {
class IGame;
}
namespace core::app::preloader {
class IApplicationPreloadManager;
}

namespace core::app {

// State the configurator keeps is handed out by reference, so it must outlive its readers; objects
// come as shared pointers.
class IApplicationConfigurator {
public:
    // The key for filing and finding this interface in a realization map.
    static constexpr std::string_view kQualifiedName = "core.app::IApplicationConfigurator";
    virtual ~IApplicationConfigurator() = default;
    [[nodiscard]] virtual const std::vector<std::shared_ptr<modules::IModule>>& getApplicationModules() const = 0;
    /// The same dictionary at every call.
    [[nodiscard]] virtual const modules::ParametersPtr& getModulesParameteres() const = 0;
    [[nodiscard]] virtual const params::ApplicationMainLoopParameters& getMainLoopParameters() const = 0;
    // The context must be able to supply the file and resource managers by the time the returned
    // manager is initialized, or preloading fails.
    [[nodiscard]] virtual std::shared_ptr<preloader::IApplicationPreloadManager> getPreloadManager(
        const std::shared_ptr<IApplicationContext>& context) = 0;
    // May be null, as it is in the base configurator.
    [[nodiscard]] virtual std::shared_ptr<app::IGame> createGame(const modules::ParametersPtr& params) = 0;
    // The base configurator returns itself, so the caller then shares its ownership.
    [[nodiscard]] virtual std::shared_ptr<IRealizationProvider> getRealizationProvider() = 0;
};

}  // namespace core::app

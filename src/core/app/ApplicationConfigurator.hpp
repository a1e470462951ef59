// The base configurator: empty module list and parameters, default loop, screen-resolution answers of 1,
// and a realization map that the context asks for names no module serves.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/IRealizationProvider.hpp"
#include "core/app/IApplicationConfigurator.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/app/preloader/ApplicationPreloadManager.hpp"
#include "core/common/SimpleMap.hpp"

namespace platform::runtime {
class Runtime;
}

namespace core::app {

/// Make one with `ApplicationConfigurator::create<T>(...)`: it constructs, then runs the most-derived
/// initialize() hook once (a C++ constructor cannot call a derived override).
class ApplicationConfigurator : public IApplicationConfigurator,
                                public IScreenResolutionResolver,
                                public IRealizationProvider,
                                public std::enable_shared_from_this<ApplicationConfigurator> {
public:
    explicit ApplicationConfigurator(preloader::PreloaderActions actions = {});
    ~ApplicationConfigurator() override;

    template <class T, class... Args>
    [[nodiscard]] static std::shared_ptr<T> create(Args&&... args) {
        auto configurator = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<ApplicationConfigurator&>(*configurator).initialize();
        return configurator;
    }

    // IApplicationConfigurator
    [[nodiscard]] const std::vector<std::shared_ptr<modules::IModule>>& getApplicationModules() const override {
        return modules_;
    }
    [[nodiscard]] const modules::ParametersPtr& getModulesParameteres() const override { return parameters_; }
    [[nodiscard]] const params::ApplicationMainLoopParameters& getMainLoopParameters() const override {
        return loopParameters_;
    }
    [[nodiscard]] std::shared_ptr<preloader::IApplicationPreloadManager> getPreloadManager(
        const std::shared_ptr<IApplicationContext>& context) override;
    /// Nothing here; a product configurator returns its game object.
    [[nodiscard]] std::shared_ptr<app::IGame> createGame(const modules::ParametersPtr& params) override;
    [[nodiscard]] std::shared_ptr<IRealizationProvider> getRealizationProvider() override;

    // IScreenResolutionResolver
    void setStage(platform::native::NativeStage* stage) override { stage_ = stage; }
    [[nodiscard]] std::int32_t getAssetsSubFolderIndexForTextures() const override { return 1; }
    [[nodiscard]] double getTextureScaleX() const override { return 1; }
    [[nodiscard]] double getTextureScaleY() const override { return 1; }
    [[nodiscard]] platform::native::NativeStage* stage() const { return stage_; }

    // IRealizationProvider
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override;
    void addRealization(std::string_view name, std::any realization) override;
    void clear() override;

    /// Files the realization under interface I's qualified name.
    template <class I>
    void addRealizationFor(std::shared_ptr<I> realization) {
        addRealization(I::kQualifiedName, std::any(std::move(realization)));
    }
    template <class I>
    [[nodiscard]] std::shared_ptr<I> getRealization() const {
        const std::any found = getRealizationByName(I::kQualifiedName);
        if (const auto* p = std::any_cast<std::shared_ptr<I>>(&found)) return *p;
        return nullptr;
    }

protected:
    /// The set-up hook: the base form makes the empty module list, the empty dictionary and the default
    /// loop parameters. A derived form runs its parent's form first.
    virtual void initialize();

    /// The runtime the preloader loads and draws on: that of the stage given to setStage, or of the stage in the
    /// context's parameters, else one of the configurator's own.
    [[nodiscard]] platform::runtime::Runtime& runtime(const IApplicationContext* context = nullptr);

    std::vector<std::shared_ptr<modules::IModule>> modules_;
    modules::ParametersPtr parameters_;
    params::ApplicationMainLoopParameters loopParameters_;
    preloader::PreloaderActions actions_;
    /// The loading screen's pictures; none in the base form.
    preloader::LoadingScreenPictures loadingPictures_;

private:
    core::common::SimpleMap<std::any> realizations_;
    platform::native::NativeStage* stage_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> ownRuntime_;
};

}  // namespace core::app

// The root display object: waits for a stage with a size, then makes the view, the configurator and the
// application, and passes the runtime's deactivate and activate on to the game.
#pragma once

#include <memory>

#include "core/app/Application.hpp"
#include "core/app/IApplicationConfigurator.hpp"
#include "core/app/IApplicationView.hpp"
#include "core/app/preloader/ApplicationPreloadManager.hpp"
#include "platform/native/NativeDisplayObject.hpp"
#include "platform/runtime/Timer.hpp"

namespace core::app {

/// Used through a product subclass that supplies the view and the configurator. Add it to the native stage
/// to start; it owns the application, the view it makes and the preloader actions (the sound manager's
/// initialisation, made by the constructor).
class ApplicationStarter : public platform::native::NativeSprite {
public:
    ApplicationStarter();
    ~ApplicationStarter() override;

    [[nodiscard]] const std::shared_ptr<Application>& application() const { return application_; }
    [[nodiscard]] const std::shared_ptr<IApplicationView>& view() const { return view_; }
    [[nodiscard]] bool waitingForStageSize() const { return resizeWait_ != nullptr; }

    [[nodiscard]] virtual preloader::PreloaderActions& getPreloaderActions() { return actions_; }
    [[nodiscard]] std::string toString() const override { return "[object ApplicationStarter]"; }

protected:
    /// Runs the start: application, view, configurator, Application.initialize.
    virtual void initialize();
    [[nodiscard]] virtual std::shared_ptr<IApplicationConfigurator> createApplicationConfigurator() { return nullptr; }
    [[nodiscard]] virtual std::shared_ptr<IApplicationView> createApplicationView(int /*width*/, int /*height*/) {
        return nullptr;
    }
    [[nodiscard]] virtual int getViewWidth() const { return 300; }
    [[nodiscard]] virtual int getViewHeight() const { return 300; }

    preloader::PreloaderActions actions_;

private:
    void onAddedToStage();
    void onResizeWaitTick();
    void onActivate();
    void onDeactivate();

    std::shared_ptr<Application> application_;
    std::shared_ptr<IApplicationView> view_;
    std::unique_ptr<platform::runtime::Timer> resizeWait_;
    std::weak_ptr<platform::native::NativeStage> listenedStage_;
};

}  // namespace core::app

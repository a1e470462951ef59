// The start-up chain (view, context and modules, preloading, game creation) and the fixed-step main loop.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/app/IApplicationConfigurator.hpp"
#include "core/app/IApplicationView.hpp"
#include "core/app/params/ApplicationMainLoopParameters.hpp"
#include "core/app/params/GameParameterKeys.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::events {
class Event;
}
namespace platform::time {
class IClock;
}
namespace platform::runtime {
class Timer;
}
namespace core {
class IApplicationContext;
}
namespace core::app {
class IGame;
}
namespace core::app::preloader {
class IApplicationPreloadManager;
}

namespace core::app {

/// One application per process: the view, the context and the loop parameters are class-wide.
class Application {
public:
    static constexpr std::string_view GAME_PARAM_APPCONTEXT = params::GameParameterKeys::APPCONTEXT;
    static constexpr std::string_view GAME_PARAM_DISPLAY_ROOT = params::GameParameterKeys::DISPLAY_ROOT;
    /// When the start cannot go on (preloading has failed, the game cannot be made, or an error escapes to the
    /// runtime before the game has started), the message stays on the loading screen this long (runtime
    /// clock), then the application exits with EXIT_CODE_START_FAILED.
    static constexpr double START_FAILED_EXIT_DELAY_MS = 3000;
    static constexpr int EXIT_CODE_START_FAILED = 1;

    Application() = default;
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Starts the chain. Missing arguments or a second call go to the error log and change nothing.
    void initialize(const std::shared_ptr<IApplicationView>& view,
                    const std::shared_ptr<IApplicationConfigurator>& config);
    /// Destroys the context, stops listening for frames, disposes the view and destroys the game.
    void destroy();

    /// Null until the game is created.
    [[nodiscard]] const std::shared_ptr<app::IGame>& game() const { return game_; }
    [[nodiscard]] double nextTickTime() const { return nextTickTime_; }

    // Class-wide state.
    [[nodiscard]] static const std::shared_ptr<IApplicationView>& view() { return view_; }
    [[nodiscard]] static const std::shared_ptr<IApplicationContext>& context() { return context_; }
    [[nodiscard]] static const params::ApplicationMainLoopParameters& loopParameters() { return loopParameters_; }
    /// Forgets the class-wide state (tests, and the host before it lets the runtime go).
    static void resetClassState();

    /// One main-loop turn (the native stage's "enterFrame").
    void onEnterFrame();

protected:
    virtual void updateGameObjectsLogic(double dT);
    virtual void renderGameObjects(double phase);

private:
    void initializeApplicationContext();
    void startResourcesPreloading();
    void onPreloadComplete();
    void onPreloadFailed();
    /// The start cannot go on: the message goes to the log and on the loading screen, the preloader stops.
    void failStart(const std::string& message);
    /// Exits with EXIT_CODE_START_FAILED after the delay; once only.
    void scheduleStartFailedExit();
    void createGame();
    void startGame();
    /// Takes the loading screen off the stage and lets the preloader go, once the game runs.
    void retirePreloader();
    [[nodiscard]] double now() const;

    static inline std::shared_ptr<IApplicationView> view_;
    static inline std::shared_ptr<IApplicationContext> context_;
    static inline params::ApplicationMainLoopParameters loopParameters_{};

    double nextTickTime_ = 0;
    std::shared_ptr<app::IGame> game_;
    std::shared_ptr<IApplicationConfigurator> configurator_;
    std::shared_ptr<preloader::IApplicationPreloadManager> preloadManager_;
    const platform::time::IClock* clock_ = nullptr;
    bool listeningFrames_ = false;
    /// Errors the runtime absorbs while the start runs; they end it.
    platform::events::Subscription startFaults_;
    std::unique_ptr<platform::runtime::Timer> exitTimer_;
};

}  // namespace core::app

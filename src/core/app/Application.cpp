/*
 * Takes the application from its first call to a running game, then drives the main loop. The
 * start is a chain of events: the view's completion builds the context, the context's
 * initialization starts preloading, and the end of preloading creates and starts the game. Each
 * link registers its listener before triggering the work and removes it when the event arrives. A
 * start that fails leads to scheduleStartFailedExit(), which ends the process after a delay if
 * there is a stage. Once running, each frame performs the logic steps that are due and renders
 * with a phase. The view, context and loop parameters are static, so they outlive an instance.
 */
#include "core/app/Application.hpp"

#include <cmath>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/app/IGame.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/app/preloader/IApplicationPreloadManager.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/common/Logger.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/modules/events/ApplicationContextEvent.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/touch/PrimitiveTouchController.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/runtime/UncaughtErrorEvent.hpp"

namespace core::app {

using common::ErrorLog;
using common::Logger;
using platform::events::Event;

namespace {

/// The message of a start that `reason` stopped, as one sentence.
std::string cannotStart(std::string_view reason) {
    std::string message(preloader::IApplicationPreloadManager::CANNOT_START);
    message += reason;
    if (!message.ends_with('.')) message += '.';
    return message;
}

}  // namespace

// The static view_ and context_ can outlive this object, so the listeners that captured this have
// to come off here. The stage is reached through view_.
Application::~Application() {
    exitTimer_.reset();
    if (auto* stage = view_ ? view_->nativeStage() : nullptr) stage->removeEventListenersOf(this);
    if (view_) view_->removeEventListenersOf(this);
    if (context_) context_->removeEventListenersOf(this);
    if (preloadManager_) preloadManager_->removeEventListenersOf(this);
}

// initialize() pointed the random source and the debug stage at objects of the runtime, so both
// are cleared along with the rest. An instance keeps its configurator_, and therefore still
// refuses a second initialize() after this.
void Application::resetClassState() {
    view_.reset();
    context_.reset();
    loopParameters_ = params::ApplicationMainLoopParameters();
    common::util::SharedRandomSource::use(nullptr);
    touch::PrimitiveTouchController::setDebugStage({});
}

void Application::initialize(const std::shared_ptr<IApplicationView>& view,
                             const std::shared_ptr<IApplicationConfigurator>& config) {
    if (!view || !config) {
        ErrorLog::add("Application was initialized with empty params");
        return;
    }
    // view_ is shared by the class, so a second Application object is refused too, not just a
    // second call on the same one.
    if (view_ || configurator_) {
        ErrorLog::add("Application was initialized again. Application can be initialized only once.");
        return;
    }
    view_ = view;
    configurator_ = config;
    loopParameters_ = config->getMainLoopParameters();
    if (auto* stage = view->nativeStage()) {
        // Without a native stage clock_ stays null and now() returns 0.
        clock_ = &stage->runtime().clock();
        // The toolbox's random helpers draw from the runtime's source, so seeded runs repeat.
        common::util::SharedRandomSource::use(&stage->runtime().random());
        // Each step of the start runs on a later turn of the loop; what one throws reaches the runtime, and
        // the start cannot go on without that step.
        startFaults_ = stage->subscribe(
            platform::runtime::UncaughtErrorEvent::UNCAUGHT_ERROR,
            [this](Event& event) {
                const auto* error = event.as<platform::runtime::UncaughtErrorEvent>();
                failStart(cannotStart(error != nullptr ? error->message : std::string("an unknown error")));
            },
            this);
        touch::PrimitiveTouchController::setDebugStage(stage->weakRef());
    }
    // Registered before initializeDisplay(), so a completion raised inside that call is not
    // missed.
    view->addEventListener(
        Event::COMPLETE, [this](Event&) { initializeApplicationContext(); }, this);
    view->initializeDisplay();
}

void Application::initializeApplicationContext() {
    view_->removeEventListenersOf(this);
    auto* stage = view_->nativeStage();
    context_ = std::make_shared<ApplicationContext>(clock_);
    context_->setRealizationProvider(configurator_->getRealizationProvider());
    for (const auto& module : configurator_->getApplicationModules()) context_->addModule(module);
    // Asked for only after the provider and the modules are in place, since the context looks
    // realizations up from what it has been given.
    if (auto resolver = context_->getRealization<IScreenResolutionResolver>()) resolver->setStage(stage);
    const auto& params = configurator_->getModulesParameteres();
    // The stage and the framework have to be in the map before initialize() receives it below.
    // With no map or no stage, nothing is added.
    if (params && stage != nullptr) {
        (*params)[std::string(CommonContextParams::PARAM_STAGE)] = stage;
        if (auto* framework = view_->displayFramework())
            (*params)[std::string(CommonContextParams::PARAM_DISPLAY_FRAMEWORK)] = framework;
    }
    context_->addEventListener(
        modules::events::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED,
        [this](Event&) { startResourcesPreloading(); }, this);
    context_->initialize(params);
}

void Application::startResourcesPreloading() {
    context_->removeEventListenersOf(this);
    preloadManager_ = configurator_->getPreloadManager(context_);
    // A configurator may supply no preloader; the chain then goes straight on to the game.
    if (!preloadManager_) {
        onPreloadComplete();
        return;
    }
    preloadManager_->addEventListener(
        Event::COMPLETE, [this](Event&) { onPreloadComplete(); }, this);
    preloadManager_->addEventListener(
        preloader::IApplicationPreloadManager::EVENT_FAILED, [this](Event&) { onPreloadFailed(); }, this);
    // The loading screen goes on the stage before the preloader starts, so it is already there if
    // preloading fails early.
    if (auto* stage = view_->nativeStage(); stage != nullptr && preloadManager_->getView()) {
        stage->addChild(preloadManager_->getView());
    }
    preloadManager_->initialize();
}

void Application::onPreloadComplete() {
    if (preloadManager_) {
        preloadManager_->removeEventListenersOf(this);
        // The manager is destroyed but still held, because failStart() and retirePreloader() go on
        // to use its view.
        preloadManager_->destroy();
    }
    // The loading screen stays until the game runs, so that a game that cannot be made leaves its message there.
    try {
        createGame();
        startGame();
    } catch (const std::exception& e) {
        failStart(cannotStart(e.what()));
        return;
    }
    // Dropped only after the game has started: until then an uncaught error ends the start, from
    // here on it no longer leads to failStart().
    startFaults_.reset();
    retirePreloader();
}

void Application::onPreloadFailed() {
    // The game cannot be made without its assets: the loading screen keeps the message the preloader put there.
    preloadManager_->removeEventListenersOf(this);
    // failStart() is bypassed because it would replace the preloader's message with its own.
    scheduleStartFailedExit();
}

// Reached from an uncaught error at any link of the chain or from an exception while the game is
// made, so the preloader, its view and the frame listener may or may not exist yet. The existing
// timer doubles as the mark that the end is under way.
void Application::failStart(const std::string& message) {
    if (exitTimer_) return;  // already ending
    Logger::log(message);
    if (preloadManager_) {
        preloadManager_->removeEventListenersOf(this);
        preloadManager_->destroy();
        if (const auto view = preloadManager_->getView()) view->showError(message);
    }
    // True when game start() threw after startGame() had hooked the frames; without this, frames
    // would keep driving a half-started game until the exit.
    if (listeningFrames_) {
        if (auto* stage = view_ ? view_->nativeStage() : nullptr) stage->removeEventListenersOf(this);
        listeningFrames_ = false;
    }
    scheduleStartFailedExit();
}

void Application::scheduleStartFailedExit() {
    // Further errors during the delay must not begin another failure.
    startFaults_.reset();
    auto* stage = view_ ? view_->nativeStage() : nullptr;
    // The timer and the exit both belong to the stage's runtime, so without a stage there is
    // nothing to schedule.
    if (stage == nullptr || exitTimer_) return;
    Logger::log("--- Start-up stopped: the application exits in " +
                std::to_string(static_cast<int>(START_FAILED_EXIT_DELAY_MS / 1000)) + " s ---");
    exitTimer_ = std::make_unique<platform::runtime::Timer>(stage->runtime().timers(), START_FAILED_EXIT_DELAY_MS, 1);
    auto& runtime = stage->runtime();
    // The callback captures the runtime itself, so it does not depend on view_ still being set
    // when it fires.
    exitTimer_->addEventListener(
        platform::runtime::TimerEvent::TIMER, [&runtime](Event&) { runtime.exit(EXIT_CODE_START_FAILED); }, this);
    exitTimer_->start();
}

void Application::createGame() {
    Logger::log("--- Game instance creation started ---");
    // The panel manager gets its container before the game is created, so the game can use panels
    // from the outset. A missing manager is only logged, and creation continues.
    if (auto panels = context_->getRealization<panels::panelManager::IPanelManager>()) {
        panels->setDisplayContainer(view_->displayView(), view_->stageWidth(), view_->stageHeight());
    } else {
        ErrorLog::add("Application.createGame: no IPanelManager to take the display root");
    }
    auto parameters = std::make_shared<modules::Parameters>();
    (*parameters)[std::string(GAME_PARAM_APPCONTEXT)] = context_;
    (*parameters)[std::string(GAME_PARAM_DISPLAY_ROOT)] = view_->displayView();
    Logger::log("--- Game createGame ---");
    game_ = configurator_->createGame(parameters);
    Logger::log("--- Game instshed ---");
}

void Application::retirePreloader() {
    if (!preloadManager_) return;
    if (auto preloaderView = preloadManager_->getView()) {
        preloaderView->removeFromParent();
        preloaderView->destroy();
    }
    // We are inside the manager's own "complete" dispatch: let it go on the next loop turn.
    if (auto* stage = view_->nativeStage()) {
        // The task does nothing when run; its capture keeps the manager alive until the task
        // itself is discarded.
        stage->runtime().tasks().post([retired = std::move(preloadManager_)] {});
    }
    // Without a stage this releases the manager at once; after the move above the pointer is
    // already empty.
    preloadManager_.reset();
}

void Application::startGame() {
    Logger::log("--- Game is starting  ---");
    // The first step falls due two skip times after the start, because onEnterFrame() counts whole
    // skips past this moment: started at 1000 with a skip of 20, this is 1020 and the first step
    // runs at 1040.
    nextTickTime_ = now() + loopParameters_.skipTime;
    if (auto* stage = view_->nativeStage()) {
        stage->addEventListener(
            Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); }, this);
        listeningFrames_ = true;
    }
    // Comes last so that, if start() throws, listeningFrames_ is already set and failStart()
    // removes the frame listener.
    if (game_) game_->start();
}

double Application::now() const {
    return clock_ != nullptr ? clock_->nowMs() : 0.0;
}

void Application::onEnterFrame() {
    if (!game_) return;
    const double current = now();
    // Moving the due time along while paused keeps a backlog from building up, so resuming does
    // not trigger a burst of steps.
    if (game_->isPaused()) nextTickTime_ = current;
    // This mode makes one step of a fixed length per frame, whatever the clock says and even while
    // the game is paused.
    if (loopParameters_.useSimpleGameLoop) {
        updateGameObjectsLogic(loopParameters_.dtForSimpleGameLoopMode);
        renderGameObjects(1);
        return;
    }
    const double skip = loopParameters_.skipTime;
    const double elapsed = current - nextTickTime_;
    // Needs a skipTime above zero. With a skip of 20, a cap of 5 and 130 elapsed, 6 steps are due
    // and 5 run; 30 then remain, more than one skip, so the due time jumps to the present. A due
    // time still ahead gives a negative count and no steps.
    const int steps = static_cast<int>(std::min(std::floor(elapsed / skip), double(loopParameters_.maxFrameSkip)));
    if (elapsed > 0 && steps > 0) {
        for (int i = 0; i < steps; ++i) {
            updateGameObjectsLogic(skip);
            nextTickTime_ += skip;
        }
        // The backlog beyond the cap is dropped.
        if (nextTickTime_ + skip < current) nextTickTime_ = current;
    }
    // The phase is 1 when the due time equals the present and grows towards 2 before the next
    // step: with a skip of 20 and 10 elapsed it is 1.5. Just after the start, while the due time
    // is ahead, it runs from 0 to 1.
    renderGameObjects((current + skip - nextTickTime_) / skip);
}

void Application::updateGameObjectsLogic(double dT) {
    if (game_) game_->updateLogic(dT);
}

void Application::renderGameObjects(double phase) {
    if (game_) game_->render(phase);
}

// Frames are unhooked before the view and the game go, because game_ stays set and a later frame
// would still drive it. view_ stays set as well, so a new initialize() is refused until
// resetClassState() runs.
void Application::destroy() {
    if (context_) context_->destroy();
    if (listeningFrames_) {
        if (auto* stage = view_ ? view_->nativeStage() : nullptr) stage->removeEventListenersOf(this);
        listeningFrames_ = false;
    }
    if (view_) view_->dispose();
    if (game_) game_->destroy();
}

}  // namespace core::app

/*
 * Takes the program from its arrival on the native stage to an initialized Application. Once
 * added, it listens for activate and deactivate, then either starts at once or lets a timer check
 * the stage until both sides are non-zero. initialize() makes the application, the view and the
 * configurator in that order and joins them.
 */
#include "core/app/ApplicationStarter.hpp"

#include "core/app/IGame.hpp"
#include "core/app/preloader/SoundManagerInitializationAction.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace core::app {

using platform::events::Event;

ApplicationStarter::ApplicationStarter() {
    addEventListener(
        Event::ADDED_TO_STAGE, [this](Event&) { onAddedToStage(); }, this);
    actions_.push_back(std::make_shared<preloader::SoundManagerInitializationAction>());
    platform::trace::Trace::write("this is the starter");
}

ApplicationStarter::~ApplicationStarter() {
    resizeWait_.reset();
    // These listeners capture this, so they must leave the stage before the object dies; the weak
    // reference covers a stage that went first.
    if (auto stage = listenedStage_.lock()) stage->removeEventListenersOf(this);
}

void ApplicationStarter::onAddedToStage() {
    // Without this, adding the object to a stage again would run the start a second time.
    removeEventListeners(Event::ADDED_TO_STAGE);
    auto* native = stage();
    if (native == nullptr) return;
    listenedStage_ = native->weakRef();
    native->addEventListener(
        Event::ACTIVATE, [this](Event&) { onActivate(); }, this);
    native->addEventListener(
        Event::DEACTIVATE, [this](Event&) { onDeactivate(); }, this);
    // One zero side is enough to wait: a stage of 800 by 0 does not start.
    if (native->stageWidth() == 0 || native->stageHeight() == 0) {
        resizeWait_ = std::make_unique<platform::runtime::Timer>(native->runtime().timers(), 1);
        resizeWait_->addEventListener(
            platform::runtime::TimerEvent::TIMER, [this](Event&) { onResizeWaitTick(); }, this);
        resizeWait_->start();
        return;
    }
    initialize();
}

void ApplicationStarter::onResizeWaitTick() {
    auto* native = stage();
    if (native == nullptr || native->stageWidth() == 0 || native->stageHeight() == 0) return;
    resizeWait_->stop();
    // The timer is inside its own dispatch: let it go on the next loop turn.
    native->runtime().tasks().post([timer = std::shared_ptr<platform::runtime::Timer>(std::move(resizeWait_))] {});
    // resizeWait_ is already empty here, so waitingForStageSize() answers false during the start.
    initialize();
}

void ApplicationStarter::initialize() {
    auto* native = stage();
    application_ = std::make_shared<Application>();
    view_ = createApplicationView(getViewWidth(), getViewHeight());
    if (view_ && native != nullptr) view_->initialize(*native);
    auto configurator = createApplicationConfigurator();
    application_->initialize(view_, configurator);
}

void ApplicationStarter::onActivate() {
    // Activation can come while the stage size is awaited or before a game exists; it is then
    // dropped.
    if (application_ && application_->game()) application_->game()->resume();
}

void ApplicationStarter::onDeactivate() {
    if (application_ && application_->game()) application_->game()->pause();
}

}  // namespace core::app

/*
 * Supplies the reporting that preloader actions share. The base execute() reports completion at
 * once; a derived action overrides it and calls one of the two handle methods when its own work
 * ends.
 */
#include "core/app/preloader/BaseApplicationPreloaderAction.hpp"

#include "core/app/preloader/ApplicationPreloaderActionEvent.hpp"

namespace core::app::preloader {

std::string ApplicationPreloaderActionEvent::toString() const {
    return "[ApplicationPreloaderActionEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
           " cancelable=" + (cancelable() ? "true" : "false") + " eventPhase=2]";
}

void BaseApplicationPreloaderAction::execute(IApplicationContext& /*context*/) {
    handleExecutionCompleted();
}

void BaseApplicationPreloaderAction::handleExecutionCompleted() {
    // The event lives on the stack for the length of the dispatch, so a listener that needs it
    // later must clone it.
    ApplicationPreloaderActionEvent event(std::string(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED), this);
    dispatchEvent(event);
}

void BaseApplicationPreloaderAction::handleExecutionFailed() {
    ApplicationPreloaderActionEvent event(std::string(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED), this);
    dispatchEvent(event);
}

}  // namespace core::app::preloader

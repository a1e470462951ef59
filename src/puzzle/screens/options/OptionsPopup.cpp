/*
 * Puts the main page and the credits page into one frame and routes their signals to page
 * switches. The base class does the switching and refuses signals while it is busy; this class
 * decides which page follows. The back key takes the same routes, chosen by the current page.
 */
#include "puzzle/screens/options/OptionsPopup.hpp"

#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/options/OptionsContent.hpp"

namespace puzzle::screens::options {

using events::GameFlowEvent;

void OptionsPopup::buildElements() {
    GamePopup::buildElements();
    buildFrame(BACKING_MOVIE);
    optionsContent_ = std::make_shared<OptionsContent>(managers_);
    addContent(optionsContent_, {{GameFlowEvent::OPTIONS_POPUP_CREDITS_CLICKED, [this] { onCreditsClicked(); }}});
    creditsContent_ = std::make_shared<CreditsContent>(managers_);
    // This event is heard on the credits page itself, so here it means going back, not closing.
    addContent(creditsContent_, {{GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED, [this] { onBackFromCredits(); }}});
    // Needs the header that addContent() has just had the page build.
    creditsContent_->increaseHeaderSize(*backing_);
    mainContent_ = optionsContent_;
    resizeStageHandler();
}

void OptionsPopup::onCreditsClicked() {
    openCredits(creditsContent_);
}

void OptionsPopup::onBackFromCredits() {
    switchTo(optionsContent_);
}

void OptionsPopup::returnToPreviousState() {
    if (!accepts() || !currentContent_) return;
    if (currentContent_ == creditsContent_) {
        onBackFromCredits();
    } else if (currentContent_ == optionsContent_) {
        // Closing is marked before the event goes out, so nothing can start a page switch during
        // its dispatch.
        beginClosing();
        optionsContent_->resume();
    }
}

}  // namespace puzzle::screens::options

/*
 * Carries a panel from initialize() through asset loading to its show transition, and from close()
 * through its hide transition to the CLOSE event. Each transition reports its end by an event the
 * panel subscribes to just before starting it. The initialized flag guards both ends: it blocks a
 * second setup and lets CLOSE go out once.
 */
#include "core/panels/panelManager/Panel.hpp"

#include "core/common/Logger.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "core/panels/events/PanelEvent.hpp"
#include "core/panels/events/PanelTransitionEvent.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/panels/transition/BasePanelTransition.hpp"
#include "platform/trace/Trace.hpp"

namespace core::panels::panelManager {

using events::PanelEvent;
using events::PanelTransitionEvent;

Panel::~Panel() = default;

int Panel::layer() const {
    return IPanelManager::PANEL;
}

void Panel::initialize(const std::string& name, std::any data, int width, int height) {
    if (initialized_) return;
    initialized_ = true;
    panelName_ = name;
    data_ = std::move(data);
    width_ = width;
    height_ = height;
    if (context_ != nullptr) {
        // Without a context or a factory the panel still works, but fsm() stays null.
        if (auto factory = context_->getRealization<core::fsm::IFSMFactory>()) {
            auto configuration = createFSMConfiguration();
            configuration->initialize();
            fsm_ = factory->createFSM("fsm.panel." + name, configuration);
        }
    }
    // The default loadAssets() runs assetsLoaded() before returning, so open() and the start of
    // the show transition come before the hide transition exists. A close() made from open() then
    // returns without effect.
    loadAssets();
    hideTransition_ = createHideTransition();
    // Already set when assetsLoaded() ran inside loadAssets(); this makes it for a subclass that
    // loads later.
    if (!showTransition_) showTransition_ = createShowTransition();
}

void Panel::assetsLoaded() {
    open();
    updatePosition(width_, height_);
    if (!showTransition_) showTransition_ = createShowTransition();
    // Subscribed before start(), so a transition that finishes inside start() is still heard.
    showListener_ = showTransition_->subscribe(
        PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED,
        [this](platform::display::Event&) {
            showListener_.reset();
            doSceneShowing();
        },
        this);
    showTransition_->start();
}

void Panel::close() {
    if (!hideTransition_) return;
    hideListener_ = hideTransition_->subscribe(
        PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED,
        [this](platform::display::Event&) {
            hideListener_.reset();
            doSceneHiding();
        },
        this);
    hideTransition_->start();
}

void Panel::updateSizeInternal(int width, int height) {
    width_ = width;
    height_ = height;
    updatePosition(width, height);
}

// The type of the event handed over is the one assetsLoaded() listens for; an override whose
// transition reports another type would leave doSceneShowing() uncalled.
std::unique_ptr<transition::IPanelTransition> Panel::createShowTransition() {
    return std::make_unique<transition::BasePanelTransition>(
        std::make_unique<PanelTransitionEvent>(PanelTransitionEvent::PANEL_SHOW_TRANSITION_FINISHED), this);
}

// An override must report this same type, or doSceneHiding() never runs and CLOSE is not sent.
std::unique_ptr<transition::IPanelTransition> Panel::createHideTransition() {
    return std::make_unique<transition::BasePanelTransition>(
        std::make_unique<PanelTransitionEvent>(PanelTransitionEvent::PANEL_HIDE_TRANSITION_FINISHED), this);
}

void Panel::doSceneShowing() {
    platform::trace::Trace::write("--Show scene " + panelName_);
}

void Panel::doSceneHiding() {
    platform::trace::Trace::write("--Hide scene " + panelName_);
    if (!initialized_) return;
    // Cleared before the dispatch, so a listener that looks at the panel already sees it
    // uninitialized, and a repeated finish returns above.
    initialized_ = false;
    PanelEvent event(PanelEvent::CLOSE, panelName_);
    dispatchEvent(event);
}

std::shared_ptr<lifecycle::BasePanelFSMConfiguration> Panel::createFSMConfiguration() {
    return std::make_shared<lifecycle::BasePanelFSMConfiguration>();
}

}  // namespace core::panels::panelManager

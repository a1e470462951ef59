/*
 * Runs a popup whose pages share one frame and take turns by fading. Subclasses call buildFrame(),
 * then addContent() for their pages, and set the main page before appear(). Three flags guard the
 * flow: one for closing, one for a running switch and one for released contents, and accepts()
 * demands that all are clear. Timed steps are wrapped so that they do nothing once the popup is
 * gone.
 */
#include "puzzle/screens/options/SwitchingPopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::options {

using platform::display::DisplayObject;

SwitchingPopup::SwitchingPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

// Closed without destroy() or dispose(): the listeners go with the members, every timed step holds it weakly.
SwitchingPopup::~SwitchingPopup() = default;

void SwitchingPopup::buildFrame(std::string_view backingMovie) {
    const auto& services = managers_.gameServices();
    scrimOverlay_.build(services.get(), *layers_[SCRIM_LAYER], OVERLAY_ALPHA);
    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, backingMovie);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE);
    back_ = backing_;
    popupContainer_->addChild(backing_);
}

void SwitchingPopup::addContent(const std::shared_ptr<IOptionsPopupContent>& content, std::vector<Signal> signals) {
    // The page is built before its signals are connected and before it is displayed, so the frame
    // must already exist.
    content->initialize(*backing_);
    for (auto& [type, handler] : signals)
        contentListeners_.add(content->subscribe(
            type, [handler = std::move(handler)](platform::display::Event&) { handler(); }, this));
    popupContainer_->addChild(content);
    contents_.push_back(content);
}

void SwitchingPopup::appear() {
    GamePopup::appear();
    if (released_ || isDisposed() || !mainContent_) return;
    setCurrentState(mainContent_);
    mainContent_->appear(nullptr);
}

bool SwitchingPopup::switchTo(const std::shared_ptr<IOptionsPopupContent>& to) {
    if (!accepts() || !to || !currentContent_ || to == currentContent_) return false;
    const auto from = currentContent_;
    // Stays set through both fades and is cleared when the new page reports that it is shown.
    switching_ = true;
    // The new page counts as current from here, while the old one is still fading out.
    setCurrentState(to);
    // Held weakly, so a pending fade does not keep a released page alive.
    std::weak_ptr<IOptionsPopupContent> next = to;
    from->disappear(whileAlive([this, next] {
        const auto page = next.lock();
        // A close that began meanwhile keeps the next page hidden.
        if (closing_ || !page) return;
        page->appear(whileAlive([this] { switching_ = false; }));
    }));
    return true;
}

void SwitchingPopup::openCredits(const std::shared_ptr<IOptionsPopupContent>& credits) {
    // A refused switch is neither tracked nor announced, so a repeated press during the fade
    // counts once.
    if (!switchTo(credits)) return;
    if (analyticsManager_) analyticsManager_->pageView(CREDITS_PAGE_VIEW, std::string(CREDITS_PAGE_VIEW));
    if (const auto& bus = managers_.eventBus()) bus->dispatchDisplayEventWith(ON_OPEN_CREDITS);
}

void SwitchingPopup::disappear() {
    if (released_ || isDisposed()) return;
    // Marked first: a switch still under way then stops before its next page appears.
    beginClosing();
    scrimOverlay_.fadeOut(tweens().get(), OVERLAY_FADE_DELAY, OVERLAY_FADE);
    if (!mainContent_) {
        GamePopup::disappear();
        return;
    }
    // The base's closing waits for the page's fade; without a main page it starts at once, as
    // above.
    mainContent_->disappear(whileAlive([this] { GamePopup::disappear(); }));
}

void SwitchingPopup::resizeStageHandler() {
    GamePopup::resizeStageHandler();
    scrimOverlay_.fit(scrim_.get());
}

bool SwitchingPopup::onBackKey() {
    returnToPreviousState();
    return true;
}

void SwitchingPopup::releaseContents() {
    if (released_) return;
    // Set before anything is torn down, which makes accepts() refuse and turns a second release,
    // such as dispose() after destroy(), into a no-op.
    released_ = true;
    // Listeners go before the pages, so a page being destroyed can no longer reach a handler.
    contentListeners_.clear();
    for (const auto& content : contents_) content->destroy();
    contents_.clear();
    mainContent_.reset();
    currentContent_.reset();
    scrimOverlay_.stopFades(tweens().get());
}

void SwitchingPopup::destroy() {
    // Pages and overlay fades are ended before the base takes down the display they belong to.
    releaseContents();
    scrimOverlay_ = {};
    backing_.reset();
    GamePopup::destroy();
}

void SwitchingPopup::dispose() {
    releaseContents();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::options

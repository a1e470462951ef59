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

std::function<void()> SwitchingPopup::whileAlive(std::function<void()> step) {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return [this, self, step = std::move(step)] {
        const auto alive = self.lock();
        if (alive && !released_ && !isDisposed() && step) step();
    };
}

void SwitchingPopup::buildFrame(std::string_view backingMovie) {
    const auto& services = managers_.gameServices();
    scrimOverlay_ = services ? services->image("whiteSquare32", locator::GameServices::MissLine::Scenery) : nullptr;
    if (scrimOverlay_) {
        scrimOverlay_->setTint(OVERLAY_COLOR);
        scrimOverlay_->alpha = OVERLAY_ALPHA;
        scrimOverlay_->blendMode = platform::display::BlendMode::Multiply;
        scrimOverlay_->smoothing = platform::display::TextureSmoothing::None;
        layers_[SCRIM_LAYER]->addChild(scrimOverlay_);
    }
    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, backingMovie);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE);
    back_ = backing_;
    popupContainer_->addChild(backing_);
}

void SwitchingPopup::addContent(const std::shared_ptr<IOptionsPopupContent>& content, std::vector<Signal> signals) {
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
    switching_ = true;
    setCurrentState(to);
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
    if (!switchTo(credits)) return;
    if (analyticsManager_) analyticsManager_->pageView(CREDITS_PAGE_VIEW, std::string(CREDITS_PAGE_VIEW));
    if (const auto& bus = managers_.eventBus()) bus->dispatchDisplayEventWith(ON_OPEN_CREDITS);
}

void SwitchingPopup::disappear() {
    if (released_ || isDisposed()) return;
    beginClosing();
    if (scrimOverlay_) {
        if (auto engine = tweens()) {
            engine->killTweensOf(scrimOverlay_.get());
            platform::tween::TweenVars vars;
            vars.delay = OVERLAY_FADE_DELAY;
            vars.overwrite = platform::tween::Overwrite::None;
            std::shared_ptr<DisplayObject> overlay = scrimOverlay_;
            engine->to(overlay, OVERLAY_FADE, {platform::tween::prop<&DisplayObject::alpha>(0)}, std::move(vars));
        } else {
            scrimOverlay_->alpha = 0;
        }
    }
    if (!mainContent_) {
        GamePopup::disappear();
        return;
    }
    mainContent_->disappear(whileAlive([this] { GamePopup::disappear(); }));
}

void SwitchingPopup::resizeStageHandler() {
    GamePopup::resizeStageHandler();
    if (!scrimOverlay_) return;
    const auto& scrimSize = core::panels::PanelGeometry::current().scrimDimensions;
    scrimOverlay_->setWidth(scrim_ ? scrim_->width() : scrimSize.x);
    scrimOverlay_->setHeight(scrim_ ? scrim_->height() : scrimSize.y);
}

bool SwitchingPopup::onBackKey() {
    returnToPreviousState();
    return true;
}

void SwitchingPopup::releaseContents() {
    if (released_) return;
    released_ = true;
    contentListeners_.clear();
    for (const auto& content : contents_) content->destroy();
    contents_.clear();
    mainContent_.reset();
    currentContent_.reset();
    if (scrimOverlay_) {
        if (auto engine = tweens()) engine->killTweensOf(scrimOverlay_.get());
    }
}

void SwitchingPopup::destroy() {
    releaseContents();
    scrimOverlay_.reset();
    backing_.reset();
    GamePopup::destroy();
}

void SwitchingPopup::dispose() {
    releaseContents();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::options

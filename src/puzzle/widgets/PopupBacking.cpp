/*
 * Assembles a symmetric frame from mirrored movie copies and runs its opening and closing.
 * initialize() must come first, because addHeader() sizes and places its halves from the
 * dimensions measured there. Closing plays an animation and schedules the hide as a delayed call;
 * opening, hiding and destroying all cancel that call, so at most one is pending.
 */
#include "puzzle/widgets/PopupBacking.hpp"

#include <cmath>

#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::widgets {

PopupBacking::PopupBacking(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    visible = false;
}

// Its pending hide holds it weakly.
PopupBacking::~PopupBacking() = default;

void PopupBacking::initialize(std::string_view libraryID, std::string_view movieID) {
    if (destroyed_) return;
    for (const auto& signs : QUAD_BACKING_SCALES) {
        auto copy = services_->movie(libraryID, movieID, locator::GameServices::MissLine::Scenery);
        if (!copy) break;  // the miss is logged once; the frame stays empty
        copy->play(NORMAL);
        const auto& display = copy->display();
        display->scaleX = BACKING_SCALE * signs.x;
        display->scaleY = BACKING_SCALE * signs.y;
        display->x = 0;
        display->y = signs.y;
        addChild(display);
        backingArmatures_.push_back(std::move(copy));
    }
    // Measured once the quarters are in place and before any header is added, so header and later
    // stretches don't count.
    originalDimensions_ = {width(), height()};
}

void PopupBacking::addHeader(std::string_view libraryID, std::string_view movieID, double yOffset) {
    if (destroyed_) return;
    for (int i = 0; i < 2; ++i) {
        auto copy = services_->movie(libraryID, movieID, locator::GameServices::MissLine::Scenery);
        if (!copy) break;
        copy->play(NORMAL);
        const auto& display = copy->display();
        if (display->width() > 0) display->setWidth(HEADER_WIDTH * originalDimensions_.x);
        if (i == 1) display->scaleX = -display->scaleX;
        // Taken after the width is set, so the half keeps equal scales on both axes; the absolute
        // value keeps the mirrored half upright.
        display->scaleY = std::abs(display->scaleX);
        display->x = 0;
        // Uses the height after scaling. A frame 400 high, a header 60 high and an offset of 5
        // give -200 + 60 + 5 = -135.
        display->y = -0.5 * originalDimensions_.y + display->height() + yOffset;
        addChild(display);
        headerArmatures_.push_back(std::move(copy));
    }
}

void PopupBacking::appear() {
    if (destroyed_) return;
    visible = true;
    // A hide left from an earlier close would otherwise blank the reopened frame up to 0.5 s
    // later.
    if (tweens_ && pendingHide_) tweens_->kill(pendingHide_);
    pendingHide_ = {};
    playAll(INTRO);
}

void PopupBacking::disappear() {
    if (destroyed_) return;
    playAll(CLOSE);
    if (!tweens_) {
        hide();
        return;
    }
    // Closing again restarts the 0.5 s wait instead of leaving two hides scheduled.
    if (pendingHide_) tweens_->kill(pendingHide_);
    std::weak_ptr<platform::display::DisplayObject> self = weak_from_this();
    pendingHide_ = tweens_->delayedCall(
        HIDE_DELAY,
        [self] {
            const auto locked = self.lock();
            auto* backing = static_cast<PopupBacking*>(locked.get());
            if (backing == nullptr || backing->destroyed_) return;
            // Cleared before hide(), which would otherwise try to kill the very call that is
            // running.
            backing->pendingHide_ = {};
            backing->hide();
        },
        this);
}

void PopupBacking::hide() {
    if (destroyed_) return;
    visible = false;
    if (tweens_ && pendingHide_) tweens_->kill(pendingHide_);
    pendingHide_ = {};
    playAll(NORMAL);
}

bool PopupBacking::isHidePending() const {
    return tweens_ && pendingHide_ && tweens_->isActive(pendingHide_);
}

void PopupBacking::playAll(std::string_view animation) {
    // Copies of the lists: a completion listener of an owner may destroy the frame.
    const auto backs = backingArmatures_;
    const auto headers = headerArmatures_;
    for (const auto& copy : backs)
        if (!copy->isDisposed()) copy->play(animation);
    for (const auto& copy : headers)
        if (!copy->isDisposed()) copy->play(animation);
}

void PopupBacking::releaseCopies() {
    for (auto* list : {&backingArmatures_, &headerArmatures_}) {
        for (const auto& copy : *list) copy->dispose();
        list->clear();
    }
}

void PopupBacking::destroy() {
    if (destroyed_) return;
    // Set first, so that a call coming back during the release finds the frame already inert.
    destroyed_ = true;
    if (tweens_) {
        if (pendingHide_) tweens_->kill(pendingHide_);
        tweens_->killDelayedCallsTo(this);
    }
    pendingHide_ = {};
    releaseCopies();
}

// The base release runs even when destroy() was called earlier and returns at once.
void PopupBacking::dispose() {
    destroy();
    PopupBackingBase::dispose();
}

}  // namespace puzzle::widgets

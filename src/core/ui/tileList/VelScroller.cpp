/*
 * Turns drags of a handle into proportions for a callback, and places the handle when told a
 * proportion. The two directions run opposite ways: a drag reports 0 at from_, while
 * positioninigByProportion puts 1 there. A drag is Began, Moved and Ended, with the grab point
 * kept between them.
 */
#include "core/ui/tileList/VelScroller.hpp"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::ui::tileList {

using platform::display::TouchPhase;

// The touch listener captures `this`, so it must go before the object does.
VelScroller::~VelScroller() {
    destroy();
}

void VelScroller::initialize(const std::shared_ptr<platform::display::DisplayObject>& handle, double from, double to) {
    // Otherwise a replaced handle would keep driving this scroller, and a repeated one would be
    // heard twice.
    if (auto old = handle_.lock()) old->removeEventListenersOf(this);
    handle_ = handle;
    from_ = from;
    to_ = to;
    if (!handle) return;
    handle->visible = visible_;
    handle->addEventListener(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { onTouch(e); }, this);
}

void VelScroller::positioninigByProportion(double proportion) {
    auto handle = handle_.lock();
    if (!handle) return;
    // With from 10 and to 110, a proportion of 0.25 gives 110 - 25 = 85.
    const double c = to_ - (to_ - from_) * proportion;
    (horizontal() ? handle->x : handle->y) = c;
}

void VelScroller::setVisible(bool visible) {
    visible_ = visible;
    if (auto handle = handle_.lock()) handle->visible = visible;
}

void VelScroller::onTouch(platform::display::Event& event) {
    auto* touchEvent = event.as<platform::display::TouchEvent>();
    auto handle = handle_.lock();
    if (touchEvent == nullptr || !handle) return;
    const platform::display::Touch* touch = touchEvent->getTouch(handle.get());
    if (touch == nullptr) return;
    if (touch->phase == TouchPhase::Began) {
        grab_ = touch->getLocation(handle.get());
        dragging_ = true;
    } else if (touch->phase == TouchPhase::Moved && dragging_) {
        const platform::geom::Point p = touch->getLocation(handle->parent());
        // Subtracting the grab point keeps the handle under the finger: a touch at 60 grabbed at 5
        // wants 55.
        const double wanted = horizontal() ? p.x - grab_.x : p.y - grab_.y;
        // std::clamp needs ordered limits, and from_ may exceed to_.
        const double c = std::clamp(wanted, std::min(from_, to_), std::max(from_, to_));
        (horizontal() ? handle->x : handle->y) = c;
        // Equal ends would divide by zero.
        if (callback_ && to_ != from_) callback_((c - from_) / (to_ - from_));
    } else if (touch->phase == TouchPhase::Ended) {
        dragging_ = false;
    }
}

void VelScroller::destroy() {
    if (auto handle = handle_.lock()) handle->removeEventListenersOf(this);
    handle_.reset();
    callback_ = nullptr;
    dragging_ = false;
}

}  // namespace core::ui::tileList

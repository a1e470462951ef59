/*
 * Turns touches into tap, swipe, roll, move and release events for one display object, the
 * initiator. It listens on the initiator's stage, waiting for the initiator to join one if needed.
 * onDisplayTouch() takes the first touch, converts it to the initiator's coordinates and passes it
 * by phase to touchDown(), move() or release(). These share the press position, the press time and
 * the last position, while scrolledIn_ makes roll-over and roll-out alternate. The initiator and
 * the stages are held weakly, and destroy() takes the listeners off.
 */
#include "core/touch/PrimitiveTouchController.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/touch/MouseCursor.hpp"
#include "core/touch/events/PrimitiveTouchControllerEvent.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/native/NativeShape.hpp"
#include "platform/native/NativeStage.hpp"

namespace core::touch {

using events::PrimitiveTouchControllerEvent;
using events::PrimitiveTouchControllerEventData;
using platform::display::TouchPhase;
using platform::geom::Point;

PrimitiveTouchController::PrimitiveTouchController(const std::shared_ptr<platform::display::DisplayObject>& initiator,
                                                   double r, std::optional<Point> center, bool debug)
    : initiator_(initiator), center_(center), r_(r), debug_(debug) {
    if (!initiator) return;
    // An r of -1 asks for a distance derived from the screen density, so that it stays the same
    // physical size; any other r is itself the tap distance. With r 20, a tap stays under 20 and a
    // swipe goes beyond 40.
    tapSlope_ = r != -1 ? r : TAP_SLOPE_INCHES * screenDpi();
    swipeSlope_ = 2 * tapSlope_;
    const platform::geom::Rectangle b = initiator->getBounds(initiator.get());
    area_ = {0, 0, b.width - b.x, b.height - b.y};
    if (initiator->stage() != nullptr) {
        listenOnStage();
    } else {
        initiator->addEventListener(
            platform::display::Event::ADDED_TO_STAGE,
            [this](platform::display::Event&) {
                // Makes the wait one-shot: once on a stage, the initiator no longer needs this
                // listener.
                if (auto init = initiator_.lock()) init->removeEventListenersOf(this);
                if (listeningStage_ == nullptr) listenOnStage();
            },
            this);
    }
}

PrimitiveTouchController::~PrimitiveTouchController() {
    destroy();
}

void PrimitiveTouchController::listenOnStage() {
    auto initiator = initiator_.lock();
    if (!initiator) return;
    auto* stage = initiator->stage();
    if (stage == nullptr) return;
    // Only compared with null here, to avoid listening twice; the stage is reached through
    // stageRef_, which notices when it is gone.
    listeningStage_ = stage;
    stageRef_ = stage->weak_from_this();
    stage->addEventListener(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { onDisplayTouch(e); }, this);
    drawDebug();
}

void PrimitiveTouchController::drawDebug() {
    if (!debug_) return;
    auto initiator = initiator_.lock();
    auto stage = debugStage_().lock();
    if (!initiator || !stage) return;
    // Drops an earlier outline first, since outline_ can track only one shape for removal.
    removeOutline();
    outline_ = std::make_shared<platform::native::NativeShape>();
    auto& g = outline_->graphics;
    g.beginFill(DEBUG_COLOR, 1);
    const double half = DEBUG_LINE / 2;
    if (center_ && r_ > 0) {
        // The shape draws rectangles only: the circle is a run of line-wide squares, one pixel apart.
        const Point c = initiator->localToGlobal(*center_);
        // The circumference in pixels, rounded up: r 50 gives 314.16, so 315 squares. A small
        // circle gets at least 16.
        const int steps = std::max(16, static_cast<int>(std::ceil(2 * std::numbers::pi * r_)));
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * std::numbers::pi * i / steps;
            g.drawRect(c.x + r_ * std::cos(a) - half, c.y + r_ * std::sin(a) - half, DEBUG_LINE, DEBUG_LINE);
        }
    } else {
        const Point o = initiator->localToGlobal({0, 0});
        const double w = area_.width;
        const double h = area_.height;
        // The strips are centred on the edges, and the extra line width closes the corners.
        g.drawRect(o.x - half, o.y - half, w + DEBUG_LINE, DEBUG_LINE);
        g.drawRect(o.x - half, o.y + h - half, w + DEBUG_LINE, DEBUG_LINE);
        g.drawRect(o.x - half, o.y - half, DEBUG_LINE, h + DEBUG_LINE);
        g.drawRect(o.x + w - half, o.y - half, DEBUG_LINE, h + DEBUG_LINE);
    }
    g.endFill();
    stage->addChild(outline_);
    // Remembered so that removeOutline() uses the stage the shape was added to, even if the debug
    // stage changes later.
    outlineStage_ = stage;
}

void PrimitiveTouchController::removeOutline() {
    if (auto stage = outlineStage_.lock(); stage && outline_) stage->removeChild(outline_.get());
    outline_.reset();
    outlineStage_.reset();
}

// Also runs from the destructor, possibly a second time or after the stage or initiator has gone;
// the weak pointers then skip those steps.
void PrimitiveTouchController::destroy() {
    removeOutline();
    if (auto stage = stageRef_.lock()) stage->removeEventListenersOf(this);
    if (auto initiator = initiator_.lock()) initiator->removeEventListenersOf(this);
    listeningStage_ = nullptr;
    stageRef_.reset();
    initiator_.reset();
    center_.reset();
}

// p and the centre are in the initiator's coordinates. The circle includes its edge: with r 10, an
// offset of (6, 8) gives 100 <= 100 and is inside. The rectangle leaves out its right and bottom
// edges: with width 100, x 0 is inside and x 100 is not.
bool PrimitiveTouchController::isInside(Point p) const {
    if (center_ && r_ > 0) {
        const double dx = p.x - center_->x;
        const double dy = p.y - center_->y;
        return dx * dx + dy * dy <= r_ * r_;
    }
    return p.x >= 0 && p.x < area_.width && p.y >= 0 && p.y < area_.height;
}

void PrimitiveTouchController::onDisplayTouch(platform::display::Event& event) {
    auto* touchEvent = event.as<platform::display::TouchEvent>();
    auto initiator = initiator_.lock();
    // The event is ignored when the initiator has gone or there are no touches; the latter check
    // is what allows front() below.
    if (touchEvent == nullptr || !initiator || touchEvent->touches().empty()) return;
    const platform::display::Touch& touch = touchEvent->touches().front();
    const auto target = touch.target().lock();
    bool onInitiator = target.get() == initiator.get();
    // A touch usually lands on the deepest child, so a container also accepts targets among its
    // descendants.
    if (!onInitiator && target) {
        if (auto* container = dynamic_cast<platform::display::DisplayObjectContainer*>(initiator.get()))
            onInitiator = container->contains(target.get());
    }
    if (onInitiator) {
        const Point p = touch.getLocation(initiator.get());
        switch (touch.phase) {
            case TouchPhase::Began:
                touchDown(touch, p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Hover:
                move(p);
                break;
            case TouchPhase::Ended:
                release(touch, p);
                break;
            default:
                break;
        }
    } else if (scrolledIn_) {
        scrolledIn_ = false;
        MouseCursor::set("auto");
        send(PrimitiveTouchControllerEvent::ROLL_OUT, PrimitiveTouchControllerEventData(std::nullopt));
    }
}

void PrimitiveTouchController::touchDown(const platform::display::Touch& touch, Point p) {
    downPosition_ = p;
    lastPosition_ = p;
    downTime_ = touch.timestamp;
    // TAP goes out on the press as well, marked "began"; release() sends the one marked "ended".
    if (isInside(p)) send(PrimitiveTouchControllerEvent::TAP, PrimitiveTouchControllerEventData(p, "began"));
}

void PrimitiveTouchController::move(Point p) {
    // Without an earlier position the point stands in for it, so the first move has a distance of
    // 0.
    if (!lastPosition_) lastPosition_ = p;
    const double dx = p.x - lastPosition_->x;
    const double dy = p.y - lastPosition_->y;
    // Tests the previous position, so rolls follow one move after the crossing. With width 100 and
    // x going 90, 110, 120, the move to 110 still sends MOVE, and the one to 120 sends ROLL_OUT.
    const bool inside = isInside(*lastPosition_);
    if (scrolledIn_ && !inside) {
        scrolledIn_ = false;
        MouseCursor::set("auto");
        send(PrimitiveTouchControllerEvent::ROLL_OUT, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    } else if (!scrolledIn_ && inside) {
        scrolledIn_ = true;
        MouseCursor::set("button");
        send(PrimitiveTouchControllerEvent::ROLL_OVER, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    }
    if (inside) send(PrimitiveTouchControllerEvent::MOVE, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    lastPosition_ = p;
}

void PrimitiveTouchController::release(const platform::display::Touch& touch, Point p) {
    // A release without any earlier press on the initiator has nothing to measure from.
    if (!downPosition_) return;
    const double dx = p.x - downPosition_->x;
    const double dy = p.y - downPosition_->y;
    const double dt = touch.timestamp - downTime_;
    // Tap and swipe are judged by the last position before the release, while dx and dy in the
    // event data run to the release point itself.
    const Point last = lastPosition_.value_or(*downPosition_);
    const double ddx = last.x - downPosition_->x;
    const double ddy = last.y - downPosition_->y;
    const double d2 = ddx * ddx + ddy * ddy;
    // Squared lengths avoid a square root. With r 20, an offset of (10, 10) gives 200 < 400, a tap
    // if still inside; (50, 0) gives 2500 > 1600, a swipe if quick enough; (30, 0) gives 900 and
    // is neither.
    const bool tap = isInside(last) && d2 < tapSlope_ * tapSlope_;
    if (tap) {
        send(PrimitiveTouchControllerEvent::TAP, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    } else if (dt <= TIME_FOR_SWIPE && d2 > swipeSlope_ * swipeSlope_) {
        send(PrimitiveTouchControllerEvent::SWIPE, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    }
    // Follows a tap or a swipe too, so a listener can rely on RELEASE to end the gesture.
    send(PrimitiveTouchControllerEvent::RELEASE, PrimitiveTouchControllerEventData(p, "ended", dx, dy));
    lastPosition_ = p;
}

void PrimitiveTouchController::send(std::string_view type, const PrimitiveTouchControllerEventData& data) {
    // Spares the dispatch when nobody listens, which matters for MOVE, sent on every move inside.
    if (!hasEventListener(type)) return;
    dispatchEventLending(type, false, data);
}

}  // namespace core::touch

/*
 * Samples queued by enqueue wait until advanceTime cuts them into batches, lets apply update the
 * touches in current_, and has dispatch send the result. Two lists carry a batch's outcome from
 * apply to dispatch: changed_ holds the ids that changed, and left_ holds copies of touches taken
 * before their target was replaced. cancelTouches bypasses the queue and ends pressed touches at
 * once. elapsed_ is the sum of the seconds passed in, so touch and tap times follow the caller's
 * clock.
 */
#include "platform/display/TouchProcessor.hpp"

#include <algorithm>
#include <memory>

#include "platform/containers/ScratchVector.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"

namespace platform::display {

TouchProcessor::TouchProcessor(Stage& stage) : stage_(stage) {}

void TouchProcessor::enqueue(int touchId, TouchPhase phase, double globalX, double globalY) {
    queue_.push_back({touchId, phase, globalX, globalY});
}

std::size_t TouchProcessor::activeTouchCount() const {
    return static_cast<std::size_t>(
        std::count_if(current_.begin(), current_.end(), [](const Touch& t) { return t.phase != TouchPhase::Hover; }));
}

// The pointer leads into current_, so it is good only until a touch is added or erased.
Touch* TouchProcessor::find(int id) {
    for (Touch& t : current_)
        if (t.id == id) return &t;
    return nullptr;
}

// Ended touches stay in current_ until dispatch, so they are left out here: with multitouch off,
// finger 2 may begin in the same batch in which finger 1 lifted.
bool TouchProcessor::anotherFingerDown(int id) const {
    return std::any_of(current_.begin(), current_.end(), [id](const Touch& t) {
        return t.id != id && t.phase != TouchPhase::Hover && t.phase != TouchPhase::Ended;
    });
}

std::shared_ptr<DisplayObject> TouchProcessor::hit(double x, double y) const {
    DisplayObject* object = stage_.hitTest(stage_.globalToLocal({x, y}));
    if (object == nullptr) return nullptr;
    // An object that no shared_ptr owns gives null here, where shared_from_this would throw.
    return object->weak_from_this().lock();
}

void TouchProcessor::moveTo(Touch& touch, double x, double y) const {
    touch.previousGlobalX = touch.globalX;
    touch.previousGlobalY = touch.globalY;
    touch.globalX = x;
    touch.globalY = y;
    touch.timestamp = elapsed_;
}

// Previous and current position start equal, so a new touch shows no movement. The phase keeps
// Touch's initial value: Began overwrites it, Hover does not.
Touch& TouchProcessor::create(const Sample& s) {
    Touch& t = current_.emplace_back();
    t.id = s.id;
    t.globalX = t.previousGlobalX = s.x;
    t.globalY = t.previousGlobalY = s.y;
    t.timestamp = elapsed_;
    return t;
}

void TouchProcessor::retarget(Touch& touch, const std::shared_ptr<DisplayObject>& target) {
    const std::shared_ptr<DisplayObject> old = touch.target().lock();
    // The copy must be taken before setTarget, while the touch still has its old chain. A target
    // already destroyed locks to null and queues nothing.
    if (old && old != target) left_.push_back(touch);  // it hears that the pointer is gone
    touch.setTarget(target);
}

// Returns true only when the touch changed; advanceTime then records its id for dispatch.
bool TouchProcessor::apply(const Sample& s) {
    Touch* touch = find(s.id);
    switch (s.phase) {
        case TouchPhase::Hover: {
            if (touch != nullptr && touch->phase != TouchPhase::Hover) return false;  // a pressed finger
            if (!multitouchEnabled && anotherFingerDown(s.id)) return false;
            if (touch == nullptr)
                touch = &create(s);
            else
                moveTo(*touch, s.x, s.y);
            retarget(*touch, hit(s.x, s.y));
            return true;
        }
        case TouchPhase::Began: {
            if (touch != nullptr && touch->phase != TouchPhase::Hover) return false;  // already down
            if (!multitouchEnabled && anotherFingerDown(s.id)) return false;
            if (touch == nullptr)
                touch = &create(s);
            else
                moveTo(*touch, s.x, s.y);
            touch->phase = TouchPhase::Began;
            retarget(*touch, hit(s.x, s.y));
            // Taps are measured from beginning to beginning.
            touch->tapCount = 1;
            // Squared distances avoid a root, and the limit itself counts: with 25 points, dx = 15
            // and dy = 20 give 225 + 400 = 625, which still matches.
            const double maxDist2 = multitapDistance * multitapDistance;
            for (auto it = lastTaps_.begin(); it != lastTaps_.end(); ++it) {
                const double dx = it->x - s.x;
                const double dy = it->y - s.y;
                if (elapsed_ - it->timestamp <= multitapTime && dx * dx + dy * dy <= maxDist2) {
                    touch->tapCount = it->count + 1;
                    // The matched tap is replaced by the new one pushed below, so a series is
                    // timed from tap to tap: beginnings at 0, 0.2 and 0.4 s count 1, 2 and 3. The
                    // iterator is invalid after the erase, hence the break.
                    lastTaps_.erase(it);
                    break;
                }
            }
            lastTaps_.push_back({touch->globalX, touch->globalY, touch->timestamp, touch->tapCount});
            return true;
        }
        case TouchPhase::Moved:
            if (touch == nullptr || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended)
                return false;
            // There is no hit test here, unlike for Hover, so a pressed touch keeps its target
            // when it moves off it.
            moveTo(*touch, s.x, s.y);
            touch->phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
            if (touch == nullptr || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended)
                return false;
            moveTo(*touch, s.x, s.y);
            touch->phase = TouchPhase::Ended;
            return true;
        case TouchPhase::Stationary:
            break;
    }
    return false;
}

void TouchProcessor::advanceTime(double seconds) {
    elapsed_ += seconds;
    std::erase_if(lastTaps_, [this](const Tap& t) { return elapsed_ - t.timestamp > multitapTime; });
    // An index and a fresh size each round let listeners enqueue during dispatch: the vector may
    // reallocate, and the new samples are handled in this same call.
    while (queueHead_ < queue_.size()) {
        // One batch: samples in order until a finger would change twice.
        changed_.clear();
        // If finger 1 begins, finger 2 begins and finger 1 moves, the first two samples form one
        // batch and the third starts the next. A sample that apply rejects is not recorded and
        // does not close the batch.
        while (queueHead_ < queue_.size() &&
               std::find(changed_.begin(), changed_.end(), queue_[queueHead_].id) == changed_.end()) {
            const Sample s = queue_[queueHead_++];
            if (apply(s)) changed_.push_back(s.id);
        }
        if (changed_.empty()) continue;
        for (Touch& t : current_) {
            const bool changed = std::find(changed_.begin(), changed_.end(), t.id) != changed_.end();
            // Hover must stay as it is, since that phase is what tells an unpressed pointer from a
            // pressed one.
            if (!changed && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved))
                t.phase = TouchPhase::Stationary;
        }
        dispatch(false);
    }
    queue_.clear();
    queueHead_ = 0;
}

// Hover touches are dropped without an event, and samples still queued wait for the next
// advanceTime.
void TouchProcessor::cancelTouches() {
    std::erase_if(current_, [](const Touch& t) { return t.phase == TouchPhase::Hover; });
    if (current_.empty()) return;
    for (Touch& t : current_) {
        // Moving a touch to its own position makes previous equal current and renews the
        // timestamp.
        moveTo(t, t.globalX, t.globalY);
        t.phase = TouchPhase::Ended;
    }
    dispatch(true);
}

void TouchProcessor::dispatch(bool everyTouch) {
    containers::ScratchVector<Touch> touches;  // listeners may enqueue or cancel meanwhile
    touches->assign(current_.begin(), current_.end());
    containers::ScratchVector<Touch> senders;
    for (const Touch& t : *touches)
        if (everyTouch || std::find(changed_.begin(), changed_.end(), t.id) != changed_.end()) senders->push_back(t);
    // These copies follow the changed touches. The event lists the touch with its new target, so
    // an object only on the old chain no longer finds it on itself.
    for (Touch& t : left_) senders->push_back(std::move(t));
    left_.clear();
    // Ended touches leave now, and hover touches that left the stage.
    std::erase_if(current_, [](const Touch& t) {
        // A hover over nothing has an empty target, which also counts as expired; the next hover
        // sample creates the touch anew.
        return t.phase == TouchPhase::Ended || (t.phase == TouchPhase::Hover && t.target().expired());
    });
    // One event per changed touch along its chain; an object on several chains hears it once.
    containers::ScratchVector<const EventDispatcher*> visited;
    // Holds shared ownership while the raw pointers in chain are in use, because a listener may
    // release objects further along.
    containers::ScratchVector<std::shared_ptr<DisplayObject>> alive;
    containers::ScratchVector<EventDispatcher*> chain;
    for (const Touch& sender : *senders) {
        alive->clear();
        chain->clear();
        for (const auto& link : sender.bubbleChain()) {
            if (auto object = link.lock()) {
                chain->push_back(object.get());
                alive->push_back(std::move(object));
            }
        }
        if (chain->empty()) continue;
        TouchEvent event = TouchEvent::borrowing(*touches, elapsed_);
        EventDispatcher::dispatchAlong(event, *chain, *visited);
    }
}

}  // namespace platform::display

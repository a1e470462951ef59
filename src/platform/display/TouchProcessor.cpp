#include "platform/display/TouchProcessor.hpp"

#include <algorithm>
#include <memory>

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

Touch* TouchProcessor::find(int id) {
    for (Touch& t : current_)
        if (t.id == id) return &t;
    return nullptr;
}

bool TouchProcessor::anotherFingerDown(int id) const {
    return std::any_of(current_.begin(), current_.end(), [id](const Touch& t) {
        return t.id != id && t.phase != TouchPhase::Hover && t.phase != TouchPhase::Ended;
    });
}

std::weak_ptr<DisplayObject> TouchProcessor::hit(double x, double y) const {
    DisplayObject* object = stage_.hitTest(stage_.globalToLocal({x, y}));
    if (object == nullptr) return {};
    return object->weak_from_this();
}

void TouchProcessor::moveTo(Touch& touch, double x, double y) const {
    touch.previousGlobalX = touch.globalX;
    touch.previousGlobalY = touch.globalY;
    touch.globalX = x;
    touch.globalY = y;
    touch.timestamp = elapsed_;
}

Touch& TouchProcessor::create(const Sample& s) {
    Touch& t = current_.emplace_back();
    t.id = s.id;
    t.globalX = t.previousGlobalX = s.x;
    t.globalY = t.previousGlobalY = s.y;
    t.timestamp = elapsed_;
    return t;
}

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
            std::weak_ptr<DisplayObject> target = hit(s.x, s.y);
            const std::shared_ptr<DisplayObject> old = touch->target.lock();
            if (old && old != target.lock()) left_.push_back(old);  // it hears that the pointer is gone
            touch->target = std::move(target);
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
            std::weak_ptr<DisplayObject> target = hit(s.x, s.y);
            const std::shared_ptr<DisplayObject> old = touch->target.lock();
            if (old && old != target.lock()) left_.push_back(old);
            touch->target = std::move(target);
            touch->tapCount = 1;
            const double maxDist2 = multitapDistance * multitapDistance;
            for (auto it = lastTaps_.begin(); it != lastTaps_.end(); ++it) {
                const double dx = it->globalX - s.x;
                const double dy = it->globalY - s.y;
                if (elapsed_ - it->timestamp <= multitapTime && dx * dx + dy * dy <= maxDist2) {
                    touch->tapCount = it->tapCount + 1;
                    lastTaps_.erase(it);
                    break;
                }
            }
            return true;
        }
        case TouchPhase::Moved:
            if (touch == nullptr || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended)
                return false;
            moveTo(*touch, s.x, s.y);
            touch->phase = TouchPhase::Moved;
            return true;
        case TouchPhase::Ended:
            if (touch == nullptr || touch->phase == TouchPhase::Hover || touch->phase == TouchPhase::Ended)
                return false;
            moveTo(*touch, s.x, s.y);
            touch->phase = TouchPhase::Ended;
            lastTaps_.push_back(*touch);
            return true;
        case TouchPhase::Stationary:
            break;
    }
    return false;
}

void TouchProcessor::advanceTime(double seconds) {
    elapsed_ += seconds;
    std::erase_if(lastTaps_, [this](const Touch& t) { return elapsed_ - t.timestamp > multitapTime; });
    while (!queue_.empty()) {
        // One batch: samples in order until a finger would change twice.
        changed_.clear();
        while (!queue_.empty() && std::find(changed_.begin(), changed_.end(), queue_.front().id) == changed_.end()) {
            const Sample s = queue_.front();
            queue_.pop_front();
            if (apply(s)) changed_.push_back(s.id);
        }
        if (changed_.empty()) continue;
        for (Touch& t : current_) {
            const bool changed = std::find(changed_.begin(), changed_.end(), t.id) != changed_.end();
            if (!changed && (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved))
                t.phase = TouchPhase::Stationary;
        }
        dispatch();
    }
}

void TouchProcessor::cancelTouches() {
    std::erase_if(current_, [](const Touch& t) { return t.phase == TouchPhase::Hover; });
    if (current_.empty()) return;
    for (Touch& t : current_) {
        moveTo(t, t.globalX, t.globalY);
        t.phase = TouchPhase::Ended;
    }
    dispatch();
}

void TouchProcessor::dispatch() {
    const std::vector<Touch> touches = current_;  // listeners may enqueue or cancel meanwhile
    std::vector<std::shared_ptr<DisplayObject>> targets;
    const auto addTarget = [&targets](std::shared_ptr<DisplayObject> object) {
        if (object && std::find(targets.begin(), targets.end(), object) == targets.end())
            targets.push_back(std::move(object));
    };
    for (const Touch& t : touches) addTarget(t.target.lock());
    for (auto& object : left_) addTarget(std::move(object));
    left_.clear();
    // Ended touches leave now, and hover touches that left the stage.
    std::erase_if(current_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || (t.phase == TouchPhase::Hover && t.target.expired());
    });
    // One event per target; an ancestor shared by several targets hears it once.
    std::vector<const EventDispatcher*> visited;
    for (const auto& target : targets) {
        TouchEvent event(touches, elapsed_);
        target->dispatchEvent(event, visited);
    }
}

}  // namespace platform::display

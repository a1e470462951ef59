/*
 * Drives the listed timers and a clock of its own from the stage's frame event. Each frame
 * onEnterFrame() measures the time since the last one, updates the timers, then the clock, whose
 * events the manager dispatches again as its own. Timer events come back through the listeners set
 * in addTimer(): dispatchCallback() looks up the caller's function, and onTimerComplete() decides
 * on removal. Handles, subscriptions and callbacks are keyed by the timer's address, while names
 * live apart in timerMap_, which also keeps its timers alive.
 */
#include "core/timer/TimerManager.hpp"

#include <string_view>

#include "core/timer/TickTimerEvent.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace core::timer {

namespace {

using platform::events::Event;
using platform::events::EventDispatcher;

void debugLine(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const auto part : parts) {
        if (!line.empty()) line += ' ';
        line += part;
    }
    platform::trace::Trace::write(line);
}

// In the order of the array `given` in addTimer(), which pairs callbacks and types by index;
// change both together.
constexpr std::string_view kCallbackTypes[] = {TickTimerEvent::UPDATE, TickTimerEvent::TICK, TickTimerEvent::COMPLETE};

}  // namespace

TimerManager::TimerManager(platform::native::NativeStage& stage) : stage_(stage.weakRef()) {
    frameListener_ = stage.subscribe(
        Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); }, this);
    // false makes the clock run from the start; a TickTimer is paused by default and would ignore
    // update().
    gameTimer_ = std::make_shared<TickTimer>(false);
    for (const auto type : {TickTimerEvent::TICK, TickTimerEvent::UPDATE}) {
        gameTimer_->addEventListener(type, [this](Event& event) { forwardClockEvent(event); });
    }
    lastTime_ = now();
    elapsedTime_ = 0;
    speed_ = 1;
}

TimerManager::~TimerManager() {
    destroy();
}

// Once the stage is gone this returns lastTime_, so the time measured for a frame is 0 rather than
// a jump.
double TimerManager::now() const {
    const auto stage = stage_.lock();
    return stage ? static_cast<double>(stage->runtime().clock().getTimer()) : lastTime_;
}

std::shared_ptr<ITickTimer> TimerManager::addTimer(const std::shared_ptr<ITickTimer>& timer, Callback onUpdate,
                                                   Callback onTick, Callback onComplete, bool autoRemove) {
    if (!timer) return nullptr;
    // One handle per listing: a timer added twice is in the list twice and needs two removals.
    listed_[timer.get()].push_back(timerList_.add(timer));
    auto& subscriptions = subscriptions_[timer.get()];
    if (onUpdate || onTick || onComplete) {
        CallbackRecord record;
        const Callback* given[] = {&onUpdate, &onTick, &onComplete};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!*given[i]) continue;
            record.emplace(std::string(kCallbackTypes[i]), *given[i]);
            platform::events::Listener<void(Event&)> listener;
            listener.callback = [this](Event& event) {
                // Looks the function up when the event arrives instead of capturing it, so a later
                // addTimer() can replace the callbacks.
                dispatchCallback(dynamic_cast<const ITickTimer*>(event.target()), event);
            };
            // Lambdas cannot be compared, so the identity is built from the manager and the member
            // function behind the lambda.
            listener.identity = platform::events::identityOf(this, &TimerManager::dispatchCallback);
            listener.owner = this;
            subscriptions.add(timer->subscribe(kCallbackTypes[i], std::move(listener)));
        }
        // Replaces the whole record and does not merge: adding the timer again with onTick alone
        // leaves no onUpdate in it.
        callbackMap_[timer.get()] = std::move(record);
    }
    platform::events::Listener<void(Event&)> completion;
    // Held weakly because the listener belongs to the timer's own subscription; a shared pointer
    // here could keep the timer alive through itself.
    std::weak_ptr<ITickTimer> weak = timer;
    completion.callback = [this, weak](Event&) { onTimerComplete(weak); };
    completion.identity = platform::events::identityOf(this, &TimerManager::onTimerComplete);
    completion.owner = this;
    subscriptions.add(timer->subscribe(TickTimerEvent::COMPLETE, std::move(completion)));
    timer->setAutoRemove(autoRemove);
    return timer;
}

std::shared_ptr<ITickTimer> TimerManager::addNamedTimer(const std::string& timerName,
                                                        const std::shared_ptr<ITickTimer>& timer, Callback onUpdate,
                                                        Callback onTick, Callback onComplete, bool autoRemove) {
    // Comes before the null check, so a taken name is logged even when the timer is null.
    if (timerMap_.find(timerName) != timerMap_.end()) {
        debugLine({"timers", "Cannot add timer. Timer with name", timerName, "already exists in manager."});
        return nullptr;
    }
    if (!timer) return nullptr;
    timer->setTimerName(timerName);
    timerMap_[timerName] = timer;
    return addTimer(timer, std::move(onUpdate), std::move(onTick), std::move(onComplete), autoRemove);
}

std::shared_ptr<ITickTimer> TimerManager::findTimer(const std::string& timerName) const {
    const auto it = timerMap_.find(timerName);
    return it == timerMap_.end() ? nullptr : it->second;
}

void TimerManager::removeTimer(const std::shared_ptr<ITickTimer>& timer) {
    // A null timer takes the same path as one that is not listed: a debug line and no change.
    const auto it = timer ? listed_.find(timer.get()) : listed_.end();
    if (it == listed_.end()) {
        debugLine({"timers", "Cannot remove timer. Timer not found in timer list."});
        return;
    }
    const auto held = timer;  // keeps the timer alive while its subscriptions go
    const TimerList::Handle first = it->second.front();
    it->second.erase(it->second.begin());
    // No empty vector stays in listed_, which is what makes front() above valid for any entry
    // found.
    if (it->second.empty()) listed_.erase(it);
    if (const auto s = subscriptions_.find(held.get()); s != subscriptions_.end()) subscriptions_.erase(s);
    timerList_.remove(first);
    callbackMap_.erase(held.get());
}

void TimerManager::removeTimerByName(const std::string& timerName) {
    const auto it = timerMap_.find(timerName);
    if (it == timerMap_.end()) {
        debugLine({"timers", "Cannot remove timer. Timer with name", timerName, "not found."});
        return;
    }
    // Copied before the erase, which destroys the map's pointer and may drop the last other owner.
    const auto timer = it->second;
    timerMap_.erase(it);
    removeTimer(timer);
}

void TimerManager::dispatchCallback(const ITickTimer* timer, const Event& event) {
    const auto record = callbackMap_.find(timer);
    if (record == callbackMap_.end()) {
        debugLine({"timers", "Cannot find callback info for timer."});
        return;
    }
    const auto callback = record->second.find(event.type());
    if (callback == record->second.end() || !callback->second) {
        debugLine({"timers", "Cannot find callback for event type", event.type()});
        return;
    }
    const Callback call = callback->second;  // the record may change inside the call
    call();
}

void TimerManager::forwardClockEvent(const Event& event) {
    // A local share: a listener may destroy the manager, and the depth is still lowered after the
    // dispatch returns.
    const std::shared_ptr<Forwarded> forwarded = forwarded_;
    TickTimerEvent& kept = event.type() == TickTimerEvent::TICK ? forwarded->tick : forwarded->update;
    // A depth above 0 means a listener caused another clock event while one is being sent. The
    // kept event's dispatch state is then in use, so a copy goes out instead; the same holds when
    // the kept event differs in type or flags.
    if (forwarded->depth > 0 || kept.type() != event.type() || kept.bubbles() != event.bubbles() ||
        kept.cancelable() != event.cancelable()) {
        const auto copy = event.clone();
        dispatchEvent(*copy);
        return;
    }
    // Lowers the depth on every way out, also when a listener throws; otherwise later events would
    // all be copied.
    struct OnItsWay {
        int& depth;
        explicit OnItsWay(int& d) : depth(d) { ++depth; }
        ~OnItsWay() { --depth; }
        OnItsWay(const OnItsWay&) = delete;
        OnItsWay& operator=(const OnItsWay&) = delete;
    } onItsWay(forwarded->depth);
    kept.rearm();
    dispatchEvent(kept);
}

void TimerManager::onTimerComplete(const std::weak_ptr<ITickTimer>& weak) {
    const auto timer = weak.lock();
    if (!timer) return;
    // With numLoops 3, completing at loop 2 keeps the timer and at loop 3 removes it. A timer
    // whose counters are both 0 goes at its first completion.
    if (timer->autoRemove() && timer->loop() >= timer->numLoops() && timer->numLoops() != -1) removeTimer(timer);
}

void TimerManager::onEnterFrame() {
    // Read once per frame, so time spent inside the callbacks counts towards the next frame
    // instead of being lost.
    const double clock = now();
    if (!paused_) {
        elapsedTime_ = clock - lastTime_;
        const bool managerAlive = timerList_.forEach([this](const std::shared_ptr<ITickTimer>& listed) {
            const std::shared_ptr<ITickTimer> timer = listed;  // stays alive if a callback drops the manager
            // For a 16 ms frame, a timer speed of 2 and a manager speed of 0.5, the timer advances
            // by 16 ms.
            timer->update(elapsedTime_ * timer->speed() * speed_);
        });
        // A callback destroyed the manager: no member may be touched from here on, not even
        // lastTime_.
        if (!managerAlive) return;
        if (gameTimer_) {
            // The clock's listeners can destroy the manager as well. The weak pointer shows that
            // afterwards, and the shared copy below keeps the clock alive until its update()
            // returns.
            const std::weak_ptr<char> lifetime = lifetime_;
            const std::shared_ptr<TickTimer> clockTimer = gameTimer_;
            clockTimer->update(elapsedTime_ * clockTimer->speed() * speed_);
            if (lifetime.expired()) return;
        }
    }
    // Runs in paused frames too; this is how paused time is dropped, since the first frame after
    // resuming measures from the last paused one.
    lastTime_ = clock;
}

// Also called by the destructor, so it may run twice; each step does nothing on members that are
// already empty.
void TimerManager::destroy() {
    frameListener_.reset();
    stage_.reset();
    // The subscriptions on the timers call back into this manager: none may stay.
    subscriptions_.clear();
    // onEnterFrame() may still hold the clock, so its listeners, which point at this manager, are
    // removed rather than left to die with it.
    if (gameTimer_) gameTimer_->removeAllEventListeners();
    gameTimer_.reset();
    listed_.clear();
    timerList_.clear();
    timerMap_.clear();
    callbackMap_.clear();
    lastTime_ = 0;
    elapsedTime_ = 0;
}

}  // namespace core::timer

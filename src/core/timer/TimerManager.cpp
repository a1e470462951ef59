#include "core/timer/TimerManager.hpp"

#include <algorithm>
#include <string_view>

#include "core/timer/TickTimerEvent.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Trace.hpp"

namespace core::timer {

namespace {

using platform::runtime::Event;
using platform::runtime::EventDispatcher;

void debugLine(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const auto part : parts) {
        if (!line.empty()) line += ' ';
        line += part;
    }
    platform::runtime::Trace::write(line);
}

constexpr std::string_view kCallbackTypes[] = {TickTimerEvent::UPDATE, TickTimerEvent::TICK, TickTimerEvent::COMPLETE};

}  // namespace

TimerManager::TimerManager(platform::runtime::NativeStage& stage) : _stage(stage.weakRef()) {
    _frameListener = stage.addEventListener(
        Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); }, this);
    _gameTimer = std::make_shared<TickTimer>(false);
    for (const auto type : {TickTimerEvent::TICK, TickTimerEvent::UPDATE}) {
        _gameTimer->addEventListener(type, [this](Event& event) {
            const auto copy = event.clone();
            dispatchEvent(*copy);
        });
    }
    _lastTime = now();
    _elapsedTime = 0;
    _speed = 1;
}

TimerManager::~TimerManager() {
    destroy();
}

double TimerManager::now() const {
    const auto stage = _stage.lock();
    return stage ? static_cast<double>(stage->runtime().clock().getTimer()) : _lastTime;
}

std::shared_ptr<ITickTimer> TimerManager::addTimer(const std::shared_ptr<ITickTimer>& timer, Callback onUpdate,
                                                   Callback onTick, Callback onComplete, bool autoRemove) {
    if (!timer) return nullptr;
    _timerList.push_back(timer);
    auto& subscriptions = _subscriptions[timer.get()];
    if (onUpdate || onTick || onComplete) {
        CallbackRecord record;
        const Callback* given[] = {&onUpdate, &onTick, &onComplete};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!*given[i]) continue;
            record.emplace(std::string(kCallbackTypes[i]), *given[i]);
            platform::runtime::Listener<void(Event&)> listener;
            listener.callback = [this](Event& event) {
                dispatchCallback(dynamic_cast<const ITickTimer*>(event.target()), event);
            };
            listener.identity = platform::runtime::identityOf(this, &TimerManager::dispatchCallback);
            listener.owner = this;
            subscriptions.ids.push_back(timer->addEventListener(kCallbackTypes[i], std::move(listener)));
        }
        _callbackMap[timer.get()] = std::move(record);
    }
    platform::runtime::Listener<void(Event&)> completion;
    std::weak_ptr<ITickTimer> weak = timer;
    completion.callback = [this, weak](Event&) { onTimerComplete(weak); };
    completion.identity = platform::runtime::identityOf(this, &TimerManager::onTimerComplete);
    completion.owner = this;
    subscriptions.ids.push_back(timer->addEventListener(TickTimerEvent::COMPLETE, std::move(completion)));
    timer->setAutoRemove(autoRemove);
    return timer;
}

std::shared_ptr<ITickTimer> TimerManager::addNamedTimer(const std::string& timerName,
                                                        const std::shared_ptr<ITickTimer>& timer, Callback onUpdate,
                                                        Callback onTick, Callback onComplete, bool autoRemove) {
    if (_timerMap.find(timerName) != _timerMap.end()) {
        debugLine({"timers", "Cannot add timer. Timer with name", timerName, "already exists in manager."});
        return nullptr;
    }
    if (!timer) return nullptr;
    timer->setTimerName(timerName);
    _timerMap[timerName] = timer;
    return addTimer(timer, std::move(onUpdate), std::move(onTick), std::move(onComplete), autoRemove);
}

std::shared_ptr<ITickTimer> TimerManager::findTimer(const std::string& timerName) const {
    const auto it = _timerMap.find(timerName);
    return it == _timerMap.end() ? nullptr : it->second;
}

void TimerManager::removeTimer(const std::shared_ptr<ITickTimer>& timer) {
    const auto it = std::find(_timerList.begin(), _timerList.end(), timer);
    if (!timer || it == _timerList.end()) {
        debugLine({"timers", "Cannot remove timer. Timer not found in timer list."});
        return;
    }
    const auto held = *it;  // keeps the timer alive while its subscriptions go
    if (const auto s = _subscriptions.find(held.get()); s != _subscriptions.end()) {
        for (const auto id : s->second.ids) held->removeEventListener(id);
        _subscriptions.erase(s);
    }
    _timerList.erase(it);
    _callbackMap.erase(held.get());
}

void TimerManager::removeTimerByName(const std::string& timerName) {
    const auto it = _timerMap.find(timerName);
    if (it == _timerMap.end()) {
        debugLine({"timers", "Cannot remove timer. Timer with name", timerName, "not found."});
        return;
    }
    const auto timer = it->second;
    _timerMap.erase(it);
    removeTimer(timer);
}

void TimerManager::dispatchCallback(const ITickTimer* timer, const Event& event) {
    const auto record = _callbackMap.find(timer);
    if (record == _callbackMap.end()) {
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

void TimerManager::onTimerComplete(const std::weak_ptr<ITickTimer>& weak) {
    const auto timer = weak.lock();
    if (!timer) return;
    if (timer->autoRemove() && timer->loop() >= timer->numLoops() && timer->numLoops() != -1) removeTimer(timer);
}

void TimerManager::onEnterFrame() {
    const double clock = now();
    if (!_paused) {
        _elapsedTime = clock - _lastTime;
        // Timers added during the pass wait for the next frame; a timer removed during it is not advanced.
        const auto pass = _timerList;
        for (const auto& timer : pass) {
            if (std::find(_timerList.begin(), _timerList.end(), timer) == _timerList.end()) continue;
            timer->update(_elapsedTime * timer->speed() * _speed);
        }
        if (_gameTimer) _gameTimer->update(_elapsedTime * _gameTimer->speed() * _speed);
    }
    _lastTime = clock;
}

void TimerManager::destroy() {
    if (const auto stage = _stage.lock(); stage && _frameListener != platform::runtime::kNoListener) {
        stage->removeEventListener(_frameListener);
    }
    _frameListener = platform::runtime::kNoListener;
    _stage.reset();
    // The subscriptions on the timers call back into this manager: none may stay.
    for (const auto& [timer, subscriptions] : _subscriptions) {
        for (const auto& listed : _timerList) {
            if (listed.get() != timer) continue;
            for (const auto id : subscriptions.ids) listed->removeEventListener(id);
            break;
        }
    }
    _subscriptions.clear();
    if (_gameTimer) _gameTimer->removeAllEventListeners();
    _gameTimer.reset();
    _timerList.clear();
    _timerMap.clear();
    _callbackMap.clear();
    _lastTime = 0;
    _elapsedTime = 0;
}

}  // namespace core::timer

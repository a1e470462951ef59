#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <cmath>

namespace platform::tween {

TweenEngine::~TweenEngine() {
    // Captured objects may reach back into the engine while they are released: let them find it empty.
    killAll();
}

TweenHandle TweenEngine::add(std::weak_ptr<void> target, const void* key, double duration,
                             std::unique_ptr<Properties> properties, TweenVars&& vars, TweenHandle previous) {
    Entry entry;
    entry.target = std::move(target);
    entry.key = key;
    entry.tracks.resize(properties->size());
    entry.properties = std::move(properties);
    entry.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    vars.delay = std::isfinite(vars.delay) && vars.delay > 0 ? vars.delay : 0;
    vars.repeatCount = std::max(vars.repeatCount, 0);
    entry.vars = std::move(vars);
    entry.startAt = time_ + entry.vars.delay;
    return insert(std::move(entry), previous);
}

TweenHandle TweenEngine::delayedCall(double seconds, std::function<void()> fn, const void* key) {
    Entry entry;
    entry.delayedCall = true;
    entry.key = key;
    entry.vars.onComplete = std::move(fn);
    entry.startAt = time_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    return insert(std::move(entry), {});
}

TweenHandle TweenEngine::insert(Entry&& entry, TweenHandle previous) {
    entry.serial = nextSerial_++;
    const Handle predecessor = Handle::fromId(previous.id);
    const bool waits = entries_.has(predecessor);
    if (waits) entry.after = predecessor;
    const void* key = entry.key;
    std::vector<Handle>* slots = nullptr;
    if (key != nullptr) {
        slots = &indexOf(entry)[key];
        entry.keySlot = slots->size();
    }
    const Handle handle = entries_.add(std::move(entry));
    if (slots != nullptr) slots->push_back(handle);
    if (waits) followers_[predecessor.id()].push_back(handle);
    return TweenHandle{handle.id()};
}

void TweenEngine::unindex(const Entry& entry) {
    if (entry.key == nullptr) return;
    Index& index = indexOf(entry);
    const auto it = index.find(entry.key);
    if (it == index.end()) return;
    std::vector<Handle>& slots = it->second;
    const Handle last = slots.back();
    slots[entry.keySlot] = last;
    if (Entry* moved = entries_.find(last)) moved->keySlot = entry.keySlot;
    slots.pop_back();
    if (slots.empty()) index.erase(it);
}

void TweenEngine::finish(Handle handle, bool completed, double endTime) {
    std::function<void()> onComplete;
    std::vector<Handle> leaving{handle};
    while (!leaving.empty()) {
        const Handle h = leaving.back();
        leaving.pop_back();
        Entry* entry = entries_.find(h);
        if (entry == nullptr) continue;
        unindex(*entry);
        std::vector<Handle> followers;
        if (const auto f = followers_.find(h.id()); f != followers_.end()) {
            followers = std::move(f->second);
            followers_.erase(f);
        }
        if (completed) {
            onComplete = std::move(entry->vars.onComplete);
            for (const Handle next : followers) {
                if (Entry* follower = entries_.find(next)) {
                    follower->after = {};
                    follower->startAt = endTime + follower->vars.delay;
                }
            }
        } else {
            leaving.insert(leaving.end(), followers.begin(), followers.end());
        }
        entries_.remove(h);
    }
    if (onComplete) onComplete();
}

bool TweenEngine::kill(TweenHandle handle) {
    const Handle h = Handle::fromId(handle.id);
    if (!entries_.has(h)) return false;
    finish(h, false);
    return true;
}

void TweenEngine::killTweensOf(const void* targetKey, std::initializer_list<std::string_view> properties) {
    const auto it = tweensOf_.find(targetKey);
    if (targetKey == nullptr || it == tweensOf_.end()) return;
    const std::vector<Handle> tweens = it->second;  // ending a tween changes the index
    for (const Handle h : tweens) {
        Entry* entry = entries_.find(h);
        if (entry == nullptr) continue;
        if (properties.size() == 0) {
            finish(h, false);
            continue;
        }
        bool any = false;
        for (std::size_t i = 0; i < entry->tracks.size(); ++i) {
            Track& t = entry->tracks[i];
            if (t.active &&
                std::find(properties.begin(), properties.end(), entry->properties->name(i)) != properties.end()) {
                t.active = false;
            }
            any = any || t.active;
        }
        if (!any && !entry->tracks.empty()) finish(h, false);
    }
}

void TweenEngine::killDelayedCallsTo(const void* key) {
    const auto it = callsTo_.find(key);
    if (key == nullptr || it == callsTo_.end()) return;
    const std::vector<Handle> calls = it->second;
    for (const Handle h : calls) finish(h, false);
}

void TweenEngine::killAll() {
    tweensOf_.clear();
    callsTo_.clear();
    followers_.clear();
    entries_.clear();
}

bool TweenEngine::isActive(TweenHandle handle) const {
    return entries_.has(Handle::fromId(handle.id));
}

bool TweenEngine::isTweening(const void* targetKey) const {
    const auto it = tweensOf_.find(targetKey);
    if (targetKey == nullptr || it == tweensOf_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [this](Handle h) {
        const Entry* entry = entries_.find(h);
        return entry != nullptr && !entry->target.expired();
    });
}

std::size_t TweenEngine::activeCount() const {
    return entries_.size();
}

void TweenEngine::start(Handle handle, Entry& entry, void* target) {
    entry.started = true;
    Overwrite mode = entry.vars.overwrite;
    if (mode == Overwrite::Engine) mode = autoOverwrite_ ? Overwrite::Auto : Overwrite::None;
    const auto others = tweensOf_.find(entry.key);
    if (mode == Overwrite::AllOnStart && others != tweensOf_.end()) {
        const std::vector<Handle> tweens = others->second;
        for (const Handle o : tweens) {
            const Entry* other = entries_.find(o);
            if (other != nullptr && other->serial < entry.serial) finish(o, false);
        }
    } else if (mode == Overwrite::Auto && !entry.tracks.empty() && others != tweensOf_.end()) {
        const std::vector<Handle> tweens = others->second;
        for (const Handle o : tweens) {
            Entry* other = entries_.find(o);
            if (other == nullptr || o == handle || !other->started) continue;
            bool any = false;
            for (std::size_t i = 0; i < other->tracks.size(); ++i) {
                Track& t = other->tracks[i];
                if (t.active) {
                    const std::string& name = other->properties->name(i);
                    for (std::size_t j = 0; j < entry.tracks.size() && t.active; ++j)
                        t.active = entry.properties->name(j) != name;
                }
                any = any || t.active;
            }
            if (!any && !other->tracks.empty()) finish(o, false);
        }
    }
    for (std::size_t i = 0; i < entry.tracks.size(); ++i) entry.tracks[i].start = entry.properties->get(i, target);
    if (entry.vars.onStart) entry.vars.onStart();
}

bool TweenEngine::render(Entry& entry, double local, void* target) {
    const int plays = entry.vars.repeatCount;
    const double d = entry.duration;
    bool finished = false;
    double p = 1;
    int cycle = 0;
    if (d <= 0) {
        finished = true;
    } else if (plays > 0 && local >= d * plays) {
        finished = true;
        cycle = plays - 1;
    } else {
        const double c = std::floor(local / d);
        cycle = static_cast<int>(std::fmod(c, 2.0));  // only its parity counts
        p = (local - c * d) / d;
    }
    if (entry.vars.reverse && (cycle % 2) == 1) p = 1 - p;
    const double ratio = applyEase(entry.vars.ease, p);
    for (std::size_t i = 0; i < entry.tracks.size(); ++i) {
        const Track& t = entry.tracks[i];
        if (!t.active) continue;
        const double end = entry.properties->end(i);
        const double v = ratio == 1 ? end : ratio == 0 ? t.start : t.start + (end - t.start) * ratio;
        entry.properties->set(i, target, v);
    }
    if (entry.vars.onUpdate) entry.vars.onUpdate();
    return finished;
}

void TweenEngine::step(Handle handle, Entry& entry) {
    if (entry.after) return;
    const double local = time_ - entry.startAt;
    if (local < 0) return;
    if (entry.delayedCall) {
        finish(handle, true, entry.startAt);
        return;
    }
    const std::shared_ptr<void> alive = entry.target.lock();
    if (!alive) {
        finish(handle, false);
        return;
    }
    if (!entry.started) {
        start(handle, entry, alive.get());
        if (!entries_.has(handle)) return;
    }
    const bool finished = render(entry, local, alive.get());
    if (finished && entries_.has(handle)) {
        finish(handle, true, entry.startAt + entry.duration * std::max(entry.vars.repeatCount, 1));
    }
}

void TweenEngine::advanceTime(double seconds) {
    if (advancing_ || !std::isfinite(seconds) || seconds < 0) return;
    advancing_ = true;
    struct Done {
        bool& advancing;
        ~Done() { advancing = false; }
    } done{advancing_};  // also when a callback throws: the engine stays usable
    time_ += seconds;
    // Entries are only marked while the walk runs, so `entry` stays valid through its callbacks.
    entries_.forEach([this](Handle handle, Entry& entry) { step(handle, entry); });
}

}  // namespace platform::tween

#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <cmath>

namespace platform::tween {

TweenEngine::~TweenEngine() {
    // Captured objects may reach back into the engine while they are released: let them find it empty.
    compacting_ = true;
    auto entries = std::move(entries_);
    entries_.clear();
    entries.clear();
}

TweenHandle TweenEngine::add(std::weak_ptr<void> target, const void* key, double duration, std::vector<To>&& properties,
                             TweenVars&& vars, std::uint64_t after) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->target = std::move(target);
    entry->targetKey = key;
    entry->tracks.reserve(properties.size());
    for (auto& p : properties) entry->tracks.push_back(Track{std::move(p.property), p.value, 0, true});
    entry->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    vars.delay = std::isfinite(vars.delay) && vars.delay > 0 ? vars.delay : 0;
    vars.repeatCount = std::max(vars.repeatCount, 0);
    entry->vars = std::move(vars);
    entry->startAt = time_ + entry->vars.delay;
    if (after != 0 && find(after) != nullptr) entry->after = after;
    const TweenHandle handle{entry->id};
    entries_.push_back(std::move(entry));
    return handle;
}

TweenHandle TweenEngine::delayedCall(double seconds, std::function<void()> fn, const void* key) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->delayedCall = true;
    entry->callKey = key;
    entry->vars.onComplete = std::move(fn);
    entry->startAt = time_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    const TweenHandle handle{entry->id};
    entries_.push_back(std::move(entry));
    return handle;
}

TweenEngine::Entry* TweenEngine::find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (const auto& e : entries_) {
        if (e->id == id) return e->dead ? nullptr : e.get();
    }
    return nullptr;
}

void TweenEngine::markDead(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    // Tweens chained after a killed one never run.
    for (const auto& e : entries_) {
        if (!e->dead && e->after == entry.id) markDead(*e);
    }
}

void TweenEngine::releaseFollowers(const Entry& finished, double endTime) {
    for (const auto& e : entries_) {
        if (!e->dead && e->after == finished.id) {
            e->after = 0;
            e->startAt = endTime + e->vars.delay;
        }
    }
}

bool TweenEngine::kill(TweenHandle handle) {
    Entry* e = find(handle.id);
    if (e == nullptr) return false;
    markDead(*e);
    compact();
    return true;
}

void TweenEngine::killTweensOf(const void* targetKey, std::initializer_list<std::string_view> properties) {
    if (targetKey == nullptr) return;
    for (const auto& e : entries_) {
        if (e->dead || e->delayedCall || e->targetKey != targetKey) continue;
        if (properties.size() == 0) {
            markDead(*e);
            continue;
        }
        bool any = false;
        for (auto& t : e->tracks) {
            if (t.active && std::find(properties.begin(), properties.end(), t.property.name) != properties.end()) {
                t.active = false;
            }
            any = any || t.active;
        }
        if (!any && !e->tracks.empty()) markDead(*e);
    }
    compact();
}

void TweenEngine::killDelayedCallsTo(const void* key) {
    if (key == nullptr) return;
    for (const auto& e : entries_) {
        if (!e->dead && e->delayedCall && e->callKey == key) e->dead = true;
    }
    compact();
}

void TweenEngine::killAll() {
    for (const auto& e : entries_) e->dead = true;
    compact();
}

bool TweenEngine::isActive(TweenHandle handle) const {
    return find(handle.id) != nullptr;
}

bool TweenEngine::isTweening(const void* targetKey) const {
    if (targetKey == nullptr) return false;
    return std::any_of(entries_.begin(), entries_.end(), [targetKey](const auto& e) {
        return !e->dead && !e->delayedCall && e->targetKey == targetKey && !e->target.expired();
    });
}

std::size_t TweenEngine::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void TweenEngine::start(Entry& entry) {
    entry.started = true;
    Overwrite mode = entry.vars.overwrite;
    if (mode == Overwrite::Engine) mode = autoOverwrite_ ? Overwrite::Auto : Overwrite::None;
    if (mode == Overwrite::AllOnStart) {
        for (const auto& o : entries_) {
            if (!o->dead && !o->delayedCall && o->targetKey == entry.targetKey && o->id < entry.id) markDead(*o);
        }
    } else if (mode == Overwrite::Auto && !entry.tracks.empty()) {
        for (const auto& o : entries_) {
            if (o->dead || o->delayedCall || !o->started || o.get() == &entry || o->targetKey != entry.targetKey) {
                continue;
            }
            bool any = false;
            for (auto& t : o->tracks) {
                if (t.active) {
                    t.active = std::none_of(entry.tracks.begin(), entry.tracks.end(),
                                            [&t](const Track& mine) { return mine.property.name == t.property.name; });
                }
                any = any || t.active;
            }
            if (!any && !o->tracks.empty()) markDead(*o);
        }
    }
    for (auto& t : entry.tracks) t.start = t.property.get ? t.property.get() : 0;
    if (entry.vars.onStart) entry.vars.onStart();
}

bool TweenEngine::render(Entry& entry, double local) {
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
    for (auto& t : entry.tracks) {
        if (!t.active || !t.property.set) continue;
        const double v = ratio == 1 ? t.end : ratio == 0 ? t.start : t.start + (t.end - t.start) * ratio;
        t.property.set(v);
    }
    if (entry.vars.onUpdate) entry.vars.onUpdate();
    return finished;
}

void TweenEngine::advanceTime(double seconds) {
    if (advancing_) return;
    advancing_ = true;
    struct Done {
        TweenEngine& engine;
        ~Done() {
            engine.advancing_ = false;
            engine.compact();
        }
    } done{*this};  // also when a callback throws: the engine stays usable
    if (std::isfinite(seconds) && seconds > 0) time_ += seconds;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];  // entries are heap-held: the reference survives additions
        if (e.dead || e.after != 0) continue;
        const double local = time_ - e.startAt;
        if (local < 0) continue;
        if (e.delayedCall) {
            e.dead = true;
            if (e.vars.onComplete) e.vars.onComplete();
            continue;
        }
        const std::shared_ptr<void> alive = e.target.lock();
        if (!alive) {
            markDead(e);
            continue;
        }
        if (!e.started) {
            start(e);
            if (e.dead) continue;
        }
        const bool finished = render(e, local);
        if (e.dead || !finished) continue;
        e.dead = true;
        releaseFollowers(e, e.startAt + e.duration * std::max(e.vars.repeatCount, 1));
        if (e.vars.onComplete) e.vars.onComplete();
    }
}

void TweenEngine::compact() {
    if (advancing_ || compacting_) return;
    compacting_ = true;
    for (;;) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r) {
            if (!entries_[r]->dead) {
                if (w != r) std::swap(entries_[w], entries_[r]);
                ++w;
            }
        }
        if (w == entries_.size()) break;
        for (std::size_t r = w; r < entries_.size(); ++r) graveyard_.push_back(std::move(entries_[r]));
        entries_.resize(w);
        graveyard_.clear();  // what the callbacks captured may call back in; it finds a consistent list
    }
    compacting_ = false;
}

}  // namespace platform::tween

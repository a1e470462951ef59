#include "platform/skeleton/WorldClock.hpp"

#include <algorithm>

#include "platform/time/Clock.hpp"

namespace platform::skeleton {

WorldClock::WorldClock(const platform::time::IClock* clock)
    : clock_(clock), lastMs_(clock != nullptr ? clock->nowMs() : 0) {}

void WorldClock::add(const std::shared_ptr<Armature>& armature) {
    if (!armature || armature->isDisposed() || contains(armature.get())) return;
    entries_.push_back(Entry{armature, armature.get(), false});
}

void WorldClock::remove(const Armature* armature) {
    for (auto& e : entries_) {
        if (e.raw == armature) e.removed = true;
    }
    compact();
}

bool WorldClock::contains(const Armature* armature) const {
    if (armature == nullptr) return false;
    return std::any_of(entries_.begin(), entries_.end(), [armature](const Entry& e) {
        return e.raw == armature && !e.removed && !e.armature.expired() && !armature->isDisposed();
    });
}

void WorldClock::clear() {
    for (auto& e : entries_) e.removed = true;
    compact();
}

std::size_t WorldClock::size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        if (e.removed) return false;
        const auto a = e.armature.lock();
        return a && !a->isDisposed();
    }));
}

void WorldClock::advanceTime(double seconds) {
    if (advancing_) return;
    if (seconds < 0) {
        seconds = 0;
        if (clock_ != nullptr) {
            const double now = clock_->nowMs();
            seconds = std::max(0.0, (now - lastMs_) / 1000.0);
            lastMs_ = now;
        }
    } else if (clock_ != nullptr) {
        lastMs_ = clock_->nowMs();
    }
    advancing_ = true;
    struct Done {
        WorldClock& clock;
        ~Done() {
            clock.advancing_ = false;
            clock.compact();
        }
    } done{*this};  // also when an event listener throws
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        const std::shared_ptr<Armature> armature = entries_[i].armature.lock();
        if (!armature || armature->isDisposed()) {
            entries_[i].removed = true;
            continue;
        }
        armature->advanceTime(seconds);  // may add to or remove from this clock
    }
}

void WorldClock::compact() {
    if (advancing_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed || e.armature.expired(); });
}

}  // namespace platform::skeleton

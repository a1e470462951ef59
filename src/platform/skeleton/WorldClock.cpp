/*
 * Steps a set of weakly held armatures by one shared time delta. A list keeps the joining order,
 * and a map from raw address to list handle finds an entry without a search; add and drop change
 * both together. An address alone proves nothing, since a new armature can get the address of a
 * dead one, so lookups also check the entry's weak pointer. advanceTime works out the step, walks
 * the list and drops the dead or disposed entries it meets.
 */
#include "platform/skeleton/WorldClock.hpp"

#include <algorithm>

#include "platform/time/Clock.hpp"

namespace platform::skeleton {

WorldClock::WorldClock(const platform::time::IClock* clock)
    : clock_(clock), lastMs_(clock != nullptr ? clock->nowMs() : 0) {}

const WorldClock::Entry* WorldClock::entryOf(const Armature* armature) const {
    const auto it = index_.find(armature);
    if (it == index_.end()) return nullptr;
    const Entry* entry = entries_.find(it->second);
    return entry != nullptr && !entry->armature.expired() ? entry : nullptr;
}

void WorldClock::add(const std::shared_ptr<Armature>& armature) {
    if (!armature || armature->isDisposed() || contains(armature.get())) return;
    const auto [it, inserted] = index_.try_emplace(armature.get());
    if (!inserted) entries_.remove(it->second);  // a dead or disposed armature left at that address
    it->second = entries_.add(Entry{armature, armature.get()});
}

void WorldClock::drop(List::Handle handle, const Armature* raw) {
    const auto it = index_.find(raw);
    // The address may already map to a newer armature's handle; then only the old list entry goes
    // and the newer mapping stays.
    if (it != index_.end() && it->second == handle) index_.erase(it);
    entries_.remove(handle);
}

void WorldClock::remove(const Armature* armature) {
    const auto it = index_.find(armature);
    if (it != index_.end()) drop(it->second, armature);
}

bool WorldClock::contains(const Armature* armature) const {
    return armature != nullptr && entryOf(armature) != nullptr && !armature->isDisposed();
}

void WorldClock::clear() {
    index_.clear();
    entries_.clear();
}

// Dead entries can linger until the next advance, so the map's own size could be too high.
std::size_t WorldClock::size() const {
    std::size_t alive = 0;
    for (const auto& [raw, handle] : index_) {
        const Entry* entry = entries_.find(handle);
        if (entry == nullptr) continue;
        const auto a = entry->armature.lock();
        if (a && !a->isDisposed()) ++alive;
    }
    return alive;
}

void WorldClock::advanceTime(double seconds) {
    if (advancing_) return;
    if (seconds < 0) {
        seconds = 0;
        if (clock_ != nullptr) {
            const double now = clock_->nowMs();
            // Held at zero in case the clock went backwards; 1000 to 1016 ms gives 0.016 seconds.
            seconds = std::max(0.0, (now - lastMs_) / 1000.0);
            lastMs_ = now;
        }
    } else if (clock_ != nullptr) {
        // An explicit step restarts the measurement too, so a later negative call doesn't count
        // this stretch again.
        lastMs_ = clock_->nowMs();
    }
    advancing_ = true;
    struct Done {
        bool& advancing;
        ~Done() { advancing = false; }
    } done{advancing_};  // also when an event listener throws
    entries_.forEach([this, seconds](List::Handle handle, Entry& entry) {
        const std::shared_ptr<Armature> armature = entry.armature.lock();
        if (!armature || armature->isDisposed()) {
            drop(handle, entry.raw);
            return;
        }
        armature->advanceTime(seconds);  // may add to or remove from this clock
    });
}

}  // namespace platform::skeleton

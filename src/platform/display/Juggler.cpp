/*
 * Advances a list of weakly held animatables by the same time step. The list gives the order, and
 * an index from address to list handle makes lookups quick; the two must change together, which
 * add, drop and purge see to. Dead entries are found and dropped while advancing.
 */
#include "platform/display/Juggler.hpp"

namespace platform::display {

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object) return;
    const auto [it, inserted] = index_.try_emplace(object.get());
    if (!inserted) {
        const Entry* listed = objects_.find(it->second);
        if (listed != nullptr && !listed->object.expired()) return;
        objects_.remove(it->second);  // a dead object that lived at the same address
    }
    it->second = objects_.add(Entry{object, object.get()});
}

// The handle is compared because the address may by now belong to a newer object whose index entry
// must stay. It is passed by value, since erasing the index entry would destroy a referenced one.
void Juggler::drop(List::Handle handle, const IAnimatable* raw) {
    const auto it = index_.find(raw);
    if (it != index_.end() && it->second == handle) index_.erase(it);
    objects_.remove(handle);
}

void Juggler::remove(const IAnimatable* object) {
    const auto it = index_.find(object);
    if (it != index_.end()) drop(it->second, object);
}

bool Juggler::contains(const IAnimatable* object) const {
    const auto it = index_.find(object);
    if (it == index_.end()) return false;
    const Entry* listed = objects_.find(it->second);
    return listed != nullptr && !listed->object.expired();
}

void Juggler::purge() {
    index_.clear();
    objects_.clear();
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    objects_.forEach([this, seconds](List::Handle handle, Entry& entry) {
        // The strong reference keeps the object alive through its own advanceTime, even if that
        // releases its last other owner.
        const std::shared_ptr<IAnimatable> object = entry.object.lock();
        if (!object) {
            drop(handle, entry.raw);
            return;
        }
        object->advanceTime(seconds);
    });
}

}  // namespace platform::display

/*
 * Runs tweens and delayed calls against a clock that advanceTime alone moves. insert links a new
 * entry into the list of its key and, when chained, under its predecessor. Each advance walks the
 * entries: step passes a due tween through start once and then render, and a due delayed call
 * straight to finish. Apart from killAll, endings go through finish, which unlinks the entry
 * before any callback runs. Callbacks may re-enter or destroy the engine, so handles are looked up
 * again after user code and the walk watches a flag on its own stack.
 */
#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/containers/ScratchVector.hpp"

namespace platform::tween {

TweenEngine::~TweenEngine() {
    if (unwind_ != nullptr) {  // a callback of advanceTime destroys the engine: the walk ends without it
        unwind_->gone = true;
        // A body still running gives its block back through its memory pointer when the walk ends,
        // so the pool must outlive the engine here.
        unwind_->memory = std::move(memory_);
    }
    // Captured objects may reach back into the engine while they are released: let them find it empty.
    killAll();
}

TweenEngine::TweenMemory::~TweenMemory() {
    while (free_ != nullptr) {
        FreeBlock* const next = free_->next;
        ::operator delete(free_);
        free_ = next;
    }
}

void* TweenEngine::TweenMemory::take() {
    // Blocks all have the one size that make checks its body types against, so a recycled block
    // fits either kind of body.
    if (free_ == nullptr) return ::operator new(kBlockSize);
    FreeBlock* const block = free_;
    free_ = block->next;
    return block;
}

void TweenEngine::TweenMemory::give(void* block) noexcept {
    // The link is written into the freed block itself, so giving memory back allocates nothing and
    // cannot fail.
    free_ = ::new (block) FreeBlock{free_};
}

void TweenEngine::Recycle::operator()(Body* body) const noexcept {
    // Read before the destructor runs, because the pointer is a member of the body being
    // destroyed.
    TweenMemory* const memory = body->memory;
    body->~Body();
    memory->give(body);
}

const std::string& TweenEngine::CallBody::name(std::size_t /*i*/) const {
    static const std::string kNone;
    return kNone;
}

std::size_t TweenEngine::Index::home(const void* key) const {
    // Fibonacci hashing: the top bits of the address times 2^64 / phi.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    // With 16 slots shift_ is 60, which leaves the top 4 bits, a slot from 0 to 15. Before the
    // first grow shift_ is 64, an undefined shift, so callers either check for an empty index or
    // grow first.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> shift_);
}

// Probes linearly and wraps with the mask, which needs a power of two. The search ends because at
// least half the slots are free. The key must not be null, since null marks a free slot.
std::size_t TweenEngine::Index::slotOf(const void* key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != nullptr && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

TweenEngine::KeyEntries* TweenEngine::Index::find(const void* key) {
    if (count_ == 0 || key == nullptr) return nullptr;
    Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot.entries : nullptr;
}

const TweenEngine::KeyEntries* TweenEngine::Index::find(const void* key) const {
    if (count_ == 0 || key == nullptr) return nullptr;
    const Slot& slot = slots_[slotOf(key)];
    return slot.key == key ? &slot.entries : nullptr;
}

TweenEngine::KeyEntries& TweenEngine::Index::add(const void* key) {
    // With 8 keys in 16 slots, the next add sees 18 > 16 and grows to 32, even if the key is
    // already present. Growing moves the slots, which invalidates earlier KeyEntries pointers.
    if ((count_ + 1) * 2 > slots_.size()) grow();  // at most half full
    Slot& slot = slots_[slotOf(key)];
    if (slot.key == nullptr) {
        slot = Slot{key, {}};
        ++count_;
    }
    return slot.entries;
}

// Just emptying the slot would cut a probe run in two, and slotOf would stop at the gap before
// reaching keys stored behind it.
void TweenEngine::Index::erase(const void* key) {
    if (count_ == 0 || key == nullptr) return;
    std::size_t hole = slotOf(key);
    if (slots_[hole].key != key) return;
    const std::size_t mask = slots_.size() - 1;
    // Later slots of the run move back into the hole unless that would put them before their home.
    for (std::size_t next = (hole + 1) & mask; slots_[next].key != nullptr; next = (next + 1) & mask) {
        const std::size_t wanted = home(slots_[next].key);
        // Tests whether the home lies after the hole and up to next, going round the end. With 16
        // slots, hole 14 and next 1, a key with home 15 stays, while one with home 14 moves into
        // the hole.
        const bool between = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
        if (between) continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
    slots_[hole] = Slot{};
    --count_;
}

void TweenEngine::Index::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

void TweenEngine::Index::grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = std::max<std::size_t>(16, old.size() * 2);
    slots_.assign(size, Slot{});
    // Must be set before the slots are reinserted, since home depends on it: 16 slots give 64 - 4
    // = 60, and 32 give 59.
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& slot : old)
        if (slot.key != nullptr) slots_[slotOf(slot.key)] = slot;
}

TweenHandle TweenEngine::add(const void* key, BodyPtr body, TweenHandle previous) {
    Entry entry;
    entry.key = key;
    TweenVars& vars = body->vars;
    // Negative, infinite and NaN durations and delays become 0. A negative repeat count also
    // becomes 0, which means endless play.
    body->duration = std::isfinite(body->duration) && body->duration > 0 ? body->duration : 0;
    vars.delay = std::isfinite(vars.delay) && vars.delay > 0 ? vars.delay : 0;
    vars.repeatCount = std::max(vars.repeatCount, 0);
    entry.startAt = time_ + vars.delay;
    entry.body = std::move(body);
    return insert(std::move(entry), previous);
}

TweenHandle TweenEngine::delayedCall(double seconds, std::function<void()> fn, const void* key) {
    TweenVars vars;
    vars.onComplete = std::move(fn);
    Entry entry;
    entry.delayedCall = true;
    entry.key = key;
    entry.startAt = time_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    entry.body = make<CallBody>(std::move(vars));
    return insert(std::move(entry), {});
}

TweenHandle TweenEngine::insert(Entry&& entry, TweenHandle previous) {
    entry.serial = nextSerial_++;
    const Handle predecessor = Handle::fromId(previous.id);
    // A predecessor that has already ended is not found, so the entry keeps the startAt its caller
    // computed and waits for nothing.
    Entry* const waitsFor = entries_.find(predecessor);
    if (waitsFor != nullptr) {
        entry.after = predecessor;
        waitsFor->hasFollowers = true;
    }
    KeyEntries* ofKey = nullptr;
    if (entry.key != nullptr) {
        // The pointer stays valid to the end of this method, because nothing below adds to or
        // erases from the index.
        ofKey = &indexOf(entry).add(entry.key);
        entry.previousOfKey = ofKey->last;
    }
    const Handle handle = entries_.add(std::move(entry));
    if (ofKey != nullptr) {
        if (Entry* const last = entries_.find(ofKey->last)) {
            last->nextOfKey = handle;
        } else {
            ofKey->first = handle;
        }
        ofKey->last = handle;
    }
    if (waitsFor != nullptr) followers_[predecessor.id()].push_back(handle);
    return TweenHandle{handle.id()};
}

// An entry without a previous neighbour is the oldest of its key, and one without a next is the
// newest, so those cases move the ends of the list instead of a neighbour's link.
std::vector<TweenEngine::Handle> TweenEngine::detach(Handle handle, Entry& entry) {
    if (entry.key != nullptr) {
        Index& index = indexOf(entry);
        if (KeyEntries* const ofKey = index.find(entry.key)) {
            if (Entry* const previous = entries_.find(entry.previousOfKey)) {
                previous->nextOfKey = entry.nextOfKey;
            } else {
                ofKey->first = entry.nextOfKey;
            }
            if (Entry* const next = entries_.find(entry.nextOfKey)) {
                next->previousOfKey = entry.previousOfKey;
            } else {
                ofKey->last = entry.previousOfKey;
            }
            // No first entry means the key has none left, so its slot is freed.
            if (!ofKey->first) index.erase(entry.key);
        }
        entry.key = nullptr;
    }
    std::vector<Handle> followers;
    // The flag spares a map lookup for entries nothing was chained after.
    if (entry.hasFollowers) {
        if (const auto f = followers_.find(handle.id()); f != followers_.end()) {
            followers = std::move(f->second);
            followers_.erase(f);
        }
    }
    return followers;
}

void TweenEngine::finish(Handle handle, bool completed, double endTime) {
    Entry* const entry = entries_.find(handle);
    // Ending an entry twice is harmless. Callers that loop over a snapshot of handles rely on
    // this, as an earlier kill may have taken a later one along.
    if (entry == nullptr) return;
    std::vector<Handle> followers = detach(handle, *entry);
    if (completed) {
        // Moved out so that it can run after the entry is removed. The callback then finds the
        // tween inactive and may even destroy the engine, as no member is touched after it.
        std::function<void()> onComplete = std::move(entry->body->vars.onComplete);
        for (const Handle next : followers) {
            if (Entry* follower = entries_.find(next)) {
                follower->after = {};
                // Counts from the exact end, not from the current time: if the predecessor ended
                // at 1.0 and the delay is 0.1, the follower starts at 1.1 and is already 0.1
                // seconds in at time 1.2.
                follower->startAt = endTime + follower->body->vars.delay;
            }
        }
        entries_.remove(handle);
        if (onComplete) onComplete();
        return;
    }
    entries_.remove(handle);
    // A killed entry takes its followers along, and theirs.
    while (!followers.empty()) {
        // A work list instead of recursion keeps the stack flat however long the chain is.
        const Handle h = followers.back();
        followers.pop_back();
        Entry* const follower = entries_.find(h);
        // A follower killed on its own stays in its predecessor's list, so its handle may name
        // nothing by now.
        if (follower == nullptr) continue;
        const std::vector<Handle> more = detach(h, *follower);
        followers.insert(followers.end(), more.begin(), more.end());
        entries_.remove(h);
    }
}

// Copies the handles so that callers can end entries while looping, which would break the links
// this walk follows.
void TweenEngine::entriesOf(const Index& index, const void* key, std::vector<Handle>& out) const {
    out.clear();
    const KeyEntries* const ofKey = index.find(key);
    if (ofKey == nullptr) return;
    for (Handle h = ofKey->first; const Entry* entry = entries_.find(h); h = entry->nextOfKey) out.push_back(h);
}

bool TweenEngine::kill(TweenHandle handle) {
    const Handle h = Handle::fromId(handle.id);
    if (!entries_.has(h)) return false;
    finish(h, false);
    return true;
}

void TweenEngine::killTweensOf(const void* targetKey, std::initializer_list<std::string_view> properties) {
    // Ending a tween changes the index, and may end others of the target (its followers).
    containers::ScratchVector<Handle> found;
    entriesOf(tweensOf_, targetKey, *found);
    for (const Handle h : *found) {
        Entry* entry = entries_.find(h);
        if (entry == nullptr) continue;
        if (properties.size() == 0) {
            finish(h, false);
            continue;
        }
        Body& animated = *entry->body;
        bool any = false;
        for (std::size_t i = 0; i < animated.size(); ++i) {
            Track& t = animated.track(i);
            // A stopped property keeps the value it last had, because render skips inactive
            // tracks.
            if (t.active && std::find(properties.begin(), properties.end(), animated.name(i)) != properties.end()) {
                t.active = false;
            }
            any = any || t.active;
        }
        // A tween created without properties matches no name and survives; only a call without
        // names stops it.
        if (!any && animated.size() != 0) finish(h, false);
    }
}

void TweenEngine::killDelayedCallsTo(const void* key) {
    containers::ScratchVector<Handle> found;
    entriesOf(callsTo_, key, *found);
    for (const Handle h : *found) finish(h, false);
}

// Bypasses finish: with everything going, there are no links to repair and no followers to
// release.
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
    const KeyEntries* const ofKey = tweensOf_.find(targetKey);
    if (ofKey == nullptr) return false;
    for (const Entry* entry = entries_.find(ofKey->first); entry != nullptr; entry = entries_.find(entry->nextOfKey)) {
        // A tween whose target died stays listed until a step reaches it, and a new object may
        // have the same address by then.
        if (!entry->body->target.expired()) return true;
    }
    return false;
}

std::size_t TweenEngine::activeCount() const {
    return entries_.size();
}

void TweenEngine::start(Handle handle, Entry& entry, Body& tween, void* target) {
    entry.started = true;
    Overwrite mode = tween.vars.overwrite;
    if (mode == Overwrite::Engine) mode = autoOverwrite_ ? Overwrite::Auto : Overwrite::None;
    containers::ScratchVector<Handle> others;
    if (mode == Overwrite::AllOnStart) {
        entriesOf(tweensOf_, entry.key, *others);
        for (const Handle o : *others) {
            const Entry* other = entries_.find(o);
            // The serial comparison spares tweens created later, and this one as well.
            if (other != nullptr && other->serial < entry.serial) finish(o, false);
        }
    } else if (mode == Overwrite::Auto && tween.size() != 0) {
        entriesOf(tweensOf_, entry.key, *others);
        for (const Handle o : *others) {
            Entry* other = entries_.find(o);
            // Waiting tweens are left alone; they do their own overwriting when they start.
            if (other == nullptr || o == handle || !other->started) continue;
            Body& theirs = *other->body;
            bool any = false;
            for (std::size_t i = 0; i < theirs.size(); ++i) {
                Track& t = theirs.track(i);
                if (t.active) {
                    const std::string& name = theirs.name(i);
                    // If a running tween animates x and y and this one animates x, only y goes on
                    // there.
                    for (std::size_t j = 0; j < tween.size() && t.active; ++j) t.active = tween.name(j) != name;
                }
                any = any || t.active;
            }
            if (!any && theirs.size() != 0) finish(o, false);
        }
    }
    // Read only now, after the delay, so the tween departs from wherever the target currently is.
    for (std::size_t i = 0; i < tween.size(); ++i) tween.track(i).start = tween.get(i, target);
    if (tween.vars.onStart) tween.vars.onStart();
}

bool TweenEngine::render(Body& tween, double local, void* target) {
    const int plays = tween.vars.repeatCount;
    const double d = tween.duration;
    bool finished = false;
    double p = 1;
    int cycle = 0;
    // A zero duration ends at once on the end values, even with endless plays, and avoids the
    // division below.
    if (d <= 0) {
        finished = true;
    } else if (plays > 0 && local >= d * plays) {
        finished = true;
        // Stays in the last play instead of entering one too many. With reverse and 2 plays this
        // is cycle 1, so p becomes 0 and the tween ends on its start values.
        cycle = plays - 1;
    } else {
        const double c = std::floor(local / d);
        // Reduced as a double first, since an endless tween's count could outgrow an int. For d =
        // 2 and local = 3.5, c is 1 and p is 0.75, or 0.25 when reversed.
        cycle = static_cast<int>(std::fmod(c, 2.0));  // only its parity counts
        p = (local - c * d) / d;
    }
    if (tween.vars.reverse && (cycle % 2) == 1) p = 1 - p;
    const double ratio = applyEase(tween.vars.ease, p);
    for (std::size_t i = 0; i < tween.size(); ++i) {
        const Track& t = tween.track(i);
        if (!t.active) continue;
        const double end = tween.end(i);
        // Both ends are assigned directly, so rounding cannot leave the property slightly off. In
        // between, a ratio of 1.1 from 0 to 100 gives 110.
        const double v = ratio == 1 ? end : ratio == 0 ? t.start : t.start + (end - t.start) * ratio;
        tween.set(i, target, v);
    }
    if (tween.vars.onUpdate) tween.vars.onUpdate();
    return finished;
}

void TweenEngine::step(Handle handle, Entry& entry, const bool& gone) {
    if (entry.after) return;
    const double local = time_ - entry.startAt;
    if (local < 0) return;
    if (entry.delayedCall) {
        finish(handle, true, entry.startAt);
        return;
    }
    // The entry stays in place until the walk ends, and so does its body.
    Body& tween = *entry.body;
    // Held for the whole step, so a callback that drops the last other owner cannot destroy the
    // target during it.
    const std::shared_ptr<void> alive = tween.target.lock();
    if (!alive) {
        finish(handle, false);
        return;
    }
    if (!entry.started) {
        start(handle, entry, tween, alive.get());
        // The flag comes first, because entries_ no longer exists once onStart has destroyed the
        // engine.
        if (gone || !entries_.has(handle)) return;
    }
    const bool finished = render(tween, local, alive.get());
    if (finished && !gone && entries_.has(handle)) {
        // A start at 1.0 with 3 plays of 0.5 ends at 2.5, however far the step went past it. The
        // max covers endless tweens, which finish only with zero duration.
        finish(handle, true, entry.startAt + tween.duration * std::max(tween.vars.repeatCount, 1));
    }
}

void TweenEngine::advanceTime(double seconds) {
    // A step of 0 is accepted and still renders the tweens that are due.
    if (advancing_ || !std::isfinite(seconds) || seconds < 0) return;
    Unwind unwind;  // outlives the walk, whose values go back into its memory if the engine is gone
    advancing_ = true;
    unwind_ = &unwind;
    struct Done {
        TweenEngine& engine;
        const Unwind& unwind;
        ~Done() {
            // With the engine gone its members must not be touched, only the flag on the stack.
            if (unwind.gone) return;
            engine.advancing_ = false;
            engine.unwind_ = nullptr;
        }
    } done{*this, unwind};  // also when a callback throws: the engine stays usable
    // Moved before the walk, so entries all see the same time and those added by callbacks count
    // from it.
    time_ += seconds;
    // Entries are only marked while the walk runs, so `entry` stays valid through its callbacks.
    entries_.forEach([this, &unwind](Handle handle, Entry& entry) {
        step(handle, entry, unwind.gone);
        return !unwind.gone;
    });
}

}  // namespace platform::tween

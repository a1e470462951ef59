// An ordered list that may be changed while it is walked; it owns its entries, handles carry no ownership.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::containers {

template <class T>
class DeferredList;

/// Names one entry of a DeferredList; stays safe to use after the entry left (it then names nothing).
class DeferredHandle {
public:
    constexpr DeferredHandle() = default;
    /// A non-zero number for a real handle; fromId(id()) gives the handle back.
    [[nodiscard]] constexpr std::uint64_t id() const { return (std::uint64_t{generation_} << 32) | index_; }
    [[nodiscard]] static constexpr DeferredHandle fromId(std::uint64_t id) {
        return DeferredHandle(static_cast<std::uint32_t>(id & 0xffffffffU), static_cast<std::uint32_t>(id >> 32));
    }
    constexpr explicit operator bool() const { return generation_ != 0; }
    friend constexpr bool operator==(DeferredHandle, DeferredHandle) = default;

private:
    template <class T>
    friend class DeferredList;
    constexpr DeferredHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: no entry
};

/// Entries are walked in the order they were added. The rules while a walk runs:
/// - an entry added during a walk is not visited by it (the walk is bound to the entries present at its start);
/// - an entry removed during a walk is skipped from then on, by every walk that is running;
/// - a removed entry's value stays alive (and in place) until the outermost walk ends, so a callback may remove
///   the entry it is running on; values removed outside any walk are released at once;
/// - walks may nest (a callback may walk the list again); compaction waits for the outermost one to end, also
///   when a callback throws;
/// - the list itself may be destroyed by a callback: the walks stop at once without touching it, and its values
///   are released when the outermost walk ends.
/// A released value is moved out of the list before it is destroyed, so its destructor may use the list.
///
/// add, remove, has and find take constant time (amortised); a walk is linear in live and removed entries,
/// compaction linear in the entries held.
template <class T>
class DeferredList {
public:
    using Handle = DeferredHandle;

    DeferredList() = default;
    DeferredList(const DeferredList&) = delete;
    DeferredList& operator=(const DeferredList&) = delete;
    ~DeferredList() {
        if (compacting_ != nullptr) *compacting_ = true;
        if (walk_ == nullptr) return;
        Walk* outermost = walk_;
        for (Walk* w = walk_; w != nullptr; w = w->outer_) {
            w->listGone_ = true;
            outermost = w;
        }
        outermost->orphans_ = std::make_unique<std::deque<Slot>>(std::move(slots_));  // elements keep their place
    }

    Handle add(T value) {
        std::uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        const Handle handle(index, slot.generation);
        order_.push_back(handle);
        ++live_;
        return handle;
    }

    /// False when the handle names no live entry.
    bool remove(Handle handle) {
        if (!has(handle)) return false;
        --live_;
        if (walk_ != nullptr) {
            slots_[handle.index_].removed = true;
            pending_.push_back(handle.index_);
            return true;
        }
        [[maybe_unused]] const std::optional<T> released = release(handle.index_);  // dies after the bookkeeping
        if (order_.size() - live_ > live_) compactOrder();
        return true;
    }

    [[nodiscard]] bool has(Handle handle) const {
        if (!handle || handle.index_ >= slots_.size()) return false;
        const Slot& slot = slots_[handle.index_];
        return slot.generation == handle.generation_ && !slot.removed && slot.value.has_value();
    }
    /// The value of a live entry, or null.
    [[nodiscard]] T* find(Handle handle) { return has(handle) ? &*slots_[handle.index_].value : nullptr; }
    [[nodiscard]] const T* find(Handle handle) const { return has(handle) ? &*slots_[handle.index_].value : nullptr; }

    /// Removes every entry.
    void clear() {
        if (walk_ != nullptr) {
            for (const Handle h : order_)
                if (has(h)) {
                    slots_[h.index_].removed = true;
                    pending_.push_back(h.index_);
                }
            live_ = 0;
            return;
        }
        std::vector<T> released;
        released.reserve(live_);
        for (const Handle h : order_)
            if (has(h)) released.push_back(std::move(*release(h.index_)));
        order_.clear();
        live_ = 0;
    }

    /// Live entries.
    [[nodiscard]] std::size_t size() const { return live_; }
    [[nodiscard]] bool empty() const { return live_ == 0; }
    /// Live entries plus those removed during a walk that still wait for compaction.
    [[nodiscard]] std::size_t heldCount() const { return live_ + pending_.size(); }
    [[nodiscard]] bool walking() const { return walk_ != nullptr; }

    /// Calls `fn(value)` or `fn(handle, value)` for each live entry; when `fn` returns bool, false ends the walk.
    /// Returns false when a callback destroyed the list: the caller must not touch it (or its owner) then.
    template <class Fn>
    bool forEach(Fn&& fn) {
        Walk walk(*this);
        const std::size_t count = order_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Handle h = order_[i];
            if (!has(h)) continue;
            T& value = *slots_[h.index_].value;  // stays in place: the deque only grows at its end during a walk
            bool goOn = true;
            if constexpr (std::is_invocable_v<Fn&, Handle, T&>) {
                goOn = call(fn, h, value);
            } else {
                goOn = call(fn, value);
            }
            if (walk.listGone_) return false;
            if (!goOn) break;
        }
        return true;
    }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
        bool removed = false;
    };

    /// One running walk, on the stack; the list keeps the innermost one.
    class Walk {
    public:
        explicit Walk(DeferredList& list) : list_(list), outer_(list.walk_) { list_.walk_ = this; }
        ~Walk() {
            if (listGone_) return;  // orphans_, if any, go with this frame
            list_.walk_ = outer_;
            if (outer_ == nullptr) list_.compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        DeferredList& list_;
        Walk* outer_;
        bool listGone_ = false;
        std::unique_ptr<std::deque<Slot>> orphans_;
    };

    template <class Fn, class... Args>
    static bool call(Fn& fn, Args&&... args) {
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Args...>, bool>) {
            return fn(std::forward<Args>(args)...);
        } else {
            fn(std::forward<Args>(args)...);
            return true;
        }
    }

    /// Frees the slot and hands its value to the caller, who lets it go once the list is consistent.
    std::optional<T> release(std::uint32_t index) {
        Slot& slot = slots_[index];
        std::optional<T> value = std::move(slot.value);
        slot.value.reset();
        slot.removed = false;
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
        return value;
    }

    void compactOrder() {
        std::size_t out = 0;
        for (const Handle h : order_)
            if (has(h)) order_[out++] = h;
        order_.resize(out);
    }

    /// The released values wait in the spare vector, which keeps its room for the next compaction; a value's
    /// destructor that compacts again meanwhile finds it taken and uses a vector of its own, and one that
    /// destroys the list leaves it untouched from then on.
    void compact() {
        if (pending_.empty() && order_.size() == live_) return;
        std::vector<T> released = std::move(spare_);
        released.reserve(pending_.size());
        for (const std::uint32_t index : pending_) released.push_back(std::move(*release(index)));
        pending_.clear();
        compactOrder();
        bool gone = false;
        bool* const outer = compacting_;
        compacting_ = &gone;
        released.clear();
        if (gone) {
            if (outer != nullptr) *outer = true;
            return;
        }
        compacting_ = outer;
        if (released.capacity() > spare_.capacity()) spare_ = std::move(released);
    }

    std::deque<Slot> slots_;
    std::vector<Handle> order_;  // by age; handles of entries that left stay until compaction
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pending_;  // removed during a walk, released by compaction
    std::vector<T> spare_;                // compaction's room for the values it releases, kept empty
    bool* compacting_ = nullptr;          // set by the destructor while compaction releases values
    std::size_t live_ = 0;
    Walk* walk_ = nullptr;
};

}  // namespace platform::containers

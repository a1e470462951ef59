// Listener lists by event type, shared by the runtime's and the display framework's dispatchers.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Listener.hpp"

namespace platform::events {

/// Dispatch walks the entries present when it starts: one added meanwhile waits for the next dispatch,
/// one removed meanwhile is skipped. Removed entries leave their list once no dispatch runs. A listener
/// that throws ends that dispatch and leaves the registry consistent.
template <class EventT>
class ListenerRegistry {
public:
    using Callback = std::function<void(EventT&)>;
    using ListenerT = Listener<void(EventT&)>;

    ListenerId add(std::string_view type, ListenerT listener) {
        if (!listener.callback) return kNoListener;
        Slot* slot = findSlot(type);
        if (slot == nullptr) {
            slots_.push_back(Slot{std::string(type), {}});
            slot = &slots_.back();
        }
        if (listener.identity.set) {
            for (const auto& e : slot->entries)
                if (!e->removed && e->identity.matches(listener.identity)) return e->id;
        }
        auto entry = std::make_shared<Entry>(
            Entry{nextId_++, std::move(listener.callback), listener.identity, listener.owner, false});
        slot->entries.push_back(entry);
        return entry->id;
    }

    bool remove(ListenerId id) {
        if (id == kNoListener) return false;
        return removeIf([id](const Entry& e) { return e.id == id; }, nullptr);
    }
    bool remove(std::string_view type, const ListenerIdentity& identity) {
        return removeIf([&identity](const Entry& e) { return e.identity.matches(identity); }, &type);
    }
    void removeOwner(const void* owner) {
        if (owner != nullptr) removeIf([owner](const Entry& e) { return e.owner == owner; }, nullptr);
    }
    void removeType(std::string_view type) {
        removeIf([](const Entry&) { return true; }, &type);
    }
    void removeAll() {
        removeIf([](const Entry&) { return true; }, nullptr);
    }

    [[nodiscard]] std::size_t count(std::string_view type) const {
        const Slot* slot = findSlot(type);
        if (slot == nullptr) return 0;
        return static_cast<std::size_t>(
            std::count_if(slot->entries.begin(), slot->entries.end(), [](const auto& e) { return !e->removed; }));
    }

    /// Calls the live listeners of the event's type in order; `stopped(event)` ends the walk early.
    template <class StopFn>
    void invoke(std::string_view type, EventT& event, StopFn stopped) {
        std::size_t slotIndex = slots_.size();
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].type == type) {
                slotIndex = i;
                break;
            }
        if (slotIndex == slots_.size()) return;
        {
            DepthGuard guard(depth_);
            const std::size_t n = slots_[slotIndex].entries.size();
            for (std::size_t i = 0; i < n; ++i) {
                // Slots are only appended while a dispatch runs, so the index stays valid.
                std::shared_ptr<Entry> entry = slots_[slotIndex].entries[i];
                if (entry->removed) continue;
                entry->callback(event);  // `entry` keeps the callable alive if it removes itself
                if (stopped(event)) break;
            }
        }
        if (depth_ == 0) compact();
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
        ListenerIdentity identity;
        const void* owner;
        bool removed = false;
    };
    struct Slot {
        std::string type;
        std::vector<std::shared_ptr<Entry>> entries;
    };
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    [[nodiscard]] Slot* findSlot(std::string_view type) {
        for (auto& slot : slots_)
            if (slot.type == type) return &slot;
        return nullptr;
    }
    [[nodiscard]] const Slot* findSlot(std::string_view type) const {
        for (const auto& slot : slots_)
            if (slot.type == type) return &slot;
        return nullptr;
    }

    template <class Pred>
    bool removeIf(Pred pred, const std::string_view* type) {
        bool found = false;
        for (auto& slot : slots_) {
            if (type != nullptr && slot.type != *type) continue;
            for (auto& e : slot.entries)
                if (!e->removed && pred(*e)) {
                    e->removed = true;  // its captured state goes at the next compaction
                    found = true;
                }
        }
        if (found) {
            needsCompaction_ = true;
            if (depth_ == 0) compact();
        }
        return found;
    }

    void compact() {
        if (!needsCompaction_) return;
        for (auto& slot : slots_) std::erase_if(slot.entries, [](const auto& e) { return e->removed; });
        std::erase_if(slots_, [](const Slot& s) { return s.entries.empty(); });
        needsCompaction_ = false;
    }

    std::vector<Slot> slots_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace platform::events

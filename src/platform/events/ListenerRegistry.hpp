// Listener lists by event type, shared by the runtime's and the display framework's dispatchers and the buses.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/containers/DeferredList.hpp"
#include "platform/containers/ScratchVector.hpp"
#include "platform/events/Listener.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::events {

/// Dispatch walks the entries present when it starts: one added meanwhile waits for the next dispatch,
/// one removed meanwhile is skipped. Removed entries leave their list once no dispatch of it runs (see
/// DeferredList). A listener that throws ends that dispatch and leaves the registry consistent. The registry
/// owns the callables; removal by id takes logarithmic time. A Subscription it hands out holds it weakly.
/// A type's list stays when its last listener leaves, and the id table keeps its room: listeners that come and
/// go every frame allocate nothing once the registry is warm (their callables aside).
template <class EventT>
class ListenerRegistry {
public:
    using Callback = std::function<void(EventT&)>;
    using ListenerT = Listener<void(EventT&)>;

    /// `firstId` is the first id handed out: a registry that replaces another goes on from its nextId().
    explicit ListenerRegistry(ListenerId firstId = 1) : nextId_(firstId == kNoListener ? 1 : firstId) {}
    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;
    /// Subscriptions find the registry gone before its callables, which may hold some, are released.
    ~ListenerRegistry() { anchor_.reset(); }

    /// An identity already listed under the type gives back the id of that registration.
    ListenerId add(std::string_view type, ListenerT listener) {
        if (!listener.callback) return kNoListener;
        auto it = lists_.find(type);
        if (it == lists_.end()) it = lists_.emplace(std::string(type), std::make_unique<TypeList>()).first;
        TypeList& list = *it->second;
        if (listener.identity.set) {
            ListenerId existing = kNoListener;
            list.forEach([&](const Entry& e) {
                if (e.identity.matches(listener.identity)) existing = e.id;
                return existing == kNoListener;
            });
            if (existing != kNoListener) return existing;
        }
        const ListenerId id = nextId_++;
        const Handle handle = list.add(Entry{id, std::move(listener.callback), listener.identity, listener.owner});
        ids_.push_back(Registration{id, Location{&list, handle}});  // ids only grow: the table stays sorted
        return id;
    }

    /// A Subscription that removes the registration `id` (empty for kNoListener).
    [[nodiscard]] Subscription subscription(ListenerId id) {
        if (id == kNoListener) return {};
        if (!anchor_) anchor_ = std::make_shared<Anchor>(*this);
        return Subscription(anchor_, id);
    }

    bool remove(ListenerId id) {
        const auto it = findId(id);
        if (it == ids_.end()) return false;
        const Location at = it->location;
        const Callback released = detach(at);
        return true;
    }
    bool remove(std::string_view type, const ListenerIdentity& identity) {
        return removeIn(type, [&identity](const Entry& e) { return e.identity.matches(identity); });
    }
    void removeOwner(const void* owner) {
        if (owner == nullptr) return;
        containers::ScratchVector<Location> found;
        for (const Registration& r : ids_)
            if (r.location.list->find(r.location.handle)->owner == owner) found->push_back(r.location);
        removeAt(*found);
    }
    void removeType(std::string_view type) {
        removeIn(type, [](const Entry&) { return true; });
    }
    void removeAll() {
        containers::ScratchVector<Location> found;
        found->reserve(ids_.size());
        for (const Registration& r : ids_) found->push_back(r.location);
        removeAt(*found);
    }

    /// Live listeners of the type.
    [[nodiscard]] std::size_t count(std::string_view type) const {
        const auto it = lists_.find(type);
        return it == lists_.end() ? 0 : it->second->size();
    }
    /// Listeners of the type still held, those removed during a running dispatch included.
    [[nodiscard]] std::size_t heldCount(std::string_view type) const {
        const auto it = lists_.find(type);
        return it == lists_.end() ? 0 : it->second->heldCount();
    }
    [[nodiscard]] ListenerId nextId() const { return nextId_; }

    /// Calls the live listeners of the event's type in order; `stopped(event)` ends the walk early.
    template <class StopFn>
    void invoke(std::string_view type, EventT& event, StopFn stopped) {
        const auto it = lists_.find(type);
        if (it == lists_.end()) return;
        it->second->forEach([&](Entry& e) {
            e.callback(event);  // the entry stays in place, and alive, if it removes itself
            return !stopped(event);
        });
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
        ListenerIdentity identity;
        const void* owner;
    };
    using TypeList = containers::DeferredList<Entry>;
    using Handle = typename TypeList::Handle;
    struct Location {
        TypeList* list;
        Handle handle;
    };
    struct Registration {
        ListenerId id;
        Location location;
    };
    /// Lets Subscriptions reach the registry while it lives.
    class Anchor final : public Subscription::Source {
    public:
        explicit Anchor(ListenerRegistry& registry) : registry_(registry) {}
        void unsubscribe(ListenerId id) override { registry_.remove(id); }

    private:
        ListenerRegistry& registry_;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    /// Takes the entry out of its list. Its callable comes back when no dispatch of that list runs, for the
    /// caller to drop once the registry is consistent again (what it captured may call back in).
    Callback detach(const Location& at) {
        Entry* entry = at.list->find(at.handle);
        ids_.erase(findId(entry->id));
        Callback callable;
        if (!at.list->walking()) callable = std::move(entry->callback);
        at.list->remove(at.handle);
        return callable;
    }

    /// The callables go once the registry is consistent again, when the scratch vector holding them does.
    void removeAt(const std::vector<Location>& found) {
        if (found.empty()) return;
        containers::ScratchVector<Callback> released;
        released->reserve(found.size());
        for (const Location& at : found) released->push_back(detach(at));
    }

    template <class Pred>
    bool removeIn(std::string_view type, Pred pred) {
        const auto it = lists_.find(type);
        if (it == lists_.end()) return false;
        containers::ScratchVector<Location> found;
        it->second->forEach([&](Handle h, const Entry& e) {
            if (pred(e)) found->push_back(Location{it->second.get(), h});
        });
        removeAt(*found);
        return !found->empty();
    }

    /// The registration of a live id, or ids_.end().
    [[nodiscard]] typename std::vector<Registration>::iterator findId(ListenerId id) {
        const auto it = std::lower_bound(ids_.begin(), ids_.end(), id,
                                         [](const Registration& r, ListenerId wanted) { return r.id < wanted; });
        return it != ids_.end() && it->id == id ? it : ids_.end();
    }

    std::unordered_map<std::string, std::unique_ptr<TypeList>, TextHash, std::equal_to<>> lists_;
    std::vector<Registration> ids_;  ///< by id
    ListenerId nextId_;
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace platform::events

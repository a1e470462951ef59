// A listener's registration held by its owner: it removes the listener when destroyed or reset.
#pragma once

#include <memory>

#include "platform/events/Listener.hpp"

namespace platform::events {

/// Move-only. The dispatcher is held weakly: a Subscription that outlives its dispatcher does nothing when it
/// goes. Removal during a dispatch follows the dispatcher's rules (the removed listener is not called again,
/// its callable lives until the dispatch ends). A listener registered once per identity is shared: every
/// Subscription handed out for it names the same registration, and the first one to go removes it.
class Subscription {
public:
    /// What a Subscription reaches to take its listener off; a dispatcher's listener registry owns it.
    class Source {
    public:
        Source() = default;
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        virtual ~Source() = default;
        virtual void unsubscribe(ListenerId id) = 0;
    };

    Subscription() = default;
    /// Holds `id` of `source`; an empty source or kNoListener gives an empty Subscription.
    Subscription(std::weak_ptr<Source> source, ListenerId id) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    /// Removes the listener held so far, then takes over `other`'s.
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    /// Removes the listener (if its dispatcher still lives); the Subscription is empty afterwards.
    void reset() noexcept;
    /// Holds a listener whose dispatcher still lives.
    [[nodiscard]] explicit operator bool() const noexcept;
    /// The registration's id; kNoListener when empty.
    [[nodiscard]] ListenerId id() const noexcept { return id_; }

private:
    std::weak_ptr<Source> source_;
    ListenerId id_ = kNoListener;
};

}  // namespace platform::events

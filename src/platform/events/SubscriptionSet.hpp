// Several Subscriptions of one owner, removed together when the set is cleared or destroyed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/events/Subscription.hpp"

namespace platform::events {

/// Move-only. Clearing during a dispatch removes every listener of the set at once: none of them is called
/// by that dispatch afterwards.
class SubscriptionSet {
public:
    SubscriptionSet() = default;
    SubscriptionSet(const SubscriptionSet&) = delete;
    SubscriptionSet& operator=(const SubscriptionSet&) = delete;
    SubscriptionSet(SubscriptionSet&&) noexcept = default;
    /// Removes the listeners held so far, then takes over `other`'s.
    SubscriptionSet& operator=(SubscriptionSet&& other) noexcept;
    ~SubscriptionSet();

    /// Keeps the subscription; an empty one is dropped.
    void add(Subscription subscription);
    /// Removes every listener of the set, in the order they were added.
    void clear() noexcept;

    [[nodiscard]] std::size_t size() const noexcept { return subscriptions_.size(); }
    [[nodiscard]] bool empty() const noexcept { return subscriptions_.empty(); }

private:
    std::vector<Subscription> subscriptions_;
};

}  // namespace platform::events

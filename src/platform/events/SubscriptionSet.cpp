/*
 * Removes a group of listeners together; the destructor and move assignment both end in clear().
 */
#include "platform/events/SubscriptionSet.hpp"

#include <utility>

namespace platform::events {

// The old subscriptions move into `previous`, whose destructor clears them once this set already
// holds the new ones.
SubscriptionSet& SubscriptionSet::operator=(SubscriptionSet&& other) noexcept {
    SubscriptionSet previous(std::move(other));
    subscriptions_.swap(previous.subscriptions_);
    return *this;
}

SubscriptionSet::~SubscriptionSet() {
    clear();
}

void SubscriptionSet::add(Subscription subscription) {
    if (subscription) subscriptions_.push_back(std::move(subscription));
}

void SubscriptionSet::clear() noexcept {
    // Taken out first: a listener's release may reach this set again.
    std::vector<Subscription> taken;
    taken.swap(subscriptions_);
    for (Subscription& subscription : taken) subscription.reset();
}

}  // namespace platform::events

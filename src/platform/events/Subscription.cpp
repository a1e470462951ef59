#include "platform/events/Subscription.hpp"

#include <utility>

namespace platform::events {

Subscription::Subscription(std::weak_ptr<Source> source, ListenerId id) noexcept
    : source_(id == kNoListener ? std::weak_ptr<Source>() : std::move(source)),
      id_(source_.expired() ? kNoListener : id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : source_(std::move(other.source_)), id_(std::exchange(other.id_, kNoListener)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    // This one takes the new registration before the old one goes: removing a listener may release what it
    // captured, and that may reach this Subscription.
    Subscription previous(std::move(other));
    std::swap(source_, previous.source_);
    std::swap(id_, previous.id_);
    return *this;
}

Subscription::~Subscription() {
    reset();
}

void Subscription::reset() noexcept {
    const std::weak_ptr<Source> source = std::exchange(source_, {});
    const ListenerId id = std::exchange(id_, kNoListener);
    if (id == kNoListener) return;
    if (const auto live = source.lock()) live->unsubscribe(id);
}

Subscription::operator bool() const noexcept {
    return id_ != kNoListener && !source_.expired();
}

}  // namespace platform::events

/*
 * Implements copying and reuse of events. Data is either held in data_ or lent by pointer, and
 * copying turns lent data into held data, so a copy does not depend on the lender. Pooled events
 * are cleared on return and filled again when taken.
 */
#include "platform/display/Event.hpp"

namespace platform::display {

namespace {
// Free events for fromPool; one loop thread uses it.
std::vector<std::unique_ptr<Event>>& freeEvents() {
    // Created on first use and accessed without a lock.
    static std::vector<std::unique_ptr<Event>> pool;
    return pool;
}
}  // namespace

Event::Event(std::string type, bool bubbles, std::any data)
    : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

// The lending fields keep their null defaults here, so dataAs on the copy reads data_.
Event::Event(const Event& other)
    : type_(other.type_),
      bubbles_(other.bubbles_),
      data_(other.lent_ != nullptr ? other.copyLent_(other.lent_) : other.data_),
      target_(other.target_),
      currentTarget_(other.currentTarget_),
      stopsPropagation_(other.stopsPropagation_),
      stopsImmediatePropagation_(other.stopsImmediatePropagation_) {}

Event& Event::operator=(const Event& other) {
    // Without this check, assigning an event to itself would turn its lent data into a held copy.
    if (this == &other) return *this;
    type_ = other.type_;
    bubbles_ = other.bubbles_;
    data_ = other.lent_ != nullptr ? other.copyLent_(other.lent_) : other.data_;
    lent_ = nullptr;
    lentType_ = nullptr;
    copyLent_ = nullptr;
    target_ = other.target_;
    currentTarget_ = other.currentTarget_;
    stopsPropagation_ = other.stopsPropagation_;
    stopsImmediatePropagation_ = other.stopsImmediatePropagation_;
    return *this;
}

void Event::reset(std::string_view type, bool bubbles, std::any data) {
    // assign reuses the string's existing capacity.
    type_.assign(type);
    bubbles_ = bubbles;
    data_ = std::move(data);
    lent_ = nullptr;
    lentType_ = nullptr;
    copyLent_ = nullptr;
    resetDispatchState();
}

// Stop flags left from an earlier dispatch would otherwise carry over into the next one.
void Event::resetDispatchState() noexcept {
    target_ = nullptr;
    currentTarget_ = nullptr;
    stopsPropagation_ = false;
    stopsImmediatePropagation_ = false;
}

std::unique_ptr<Event> Event::fromPool(std::string_view type, bool bubbles, std::any data) {
    auto& pool = freeEvents();
    if (pool.empty()) return std::make_unique<Event>(std::string(type), bubbles, std::move(data));
    std::unique_ptr<Event> event = std::move(pool.back());
    pool.pop_back();
    event->reset(type, bubbles, std::move(data));
    return event;
}

void Event::toPool(std::unique_ptr<Event> event) {
    if (!event) return;
    // Clearing on return releases the data now and keeps no lent pointer while the event waits in
    // the pool.
    event->reset({}, false, {});
    freeEvents().push_back(std::move(event));
}

}  // namespace platform::display

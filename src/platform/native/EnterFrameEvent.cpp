/*
 * Clones the event, passedTime included, and resets the dispatch state of the copy.
 */
#include "platform/native/EnterFrameEvent.hpp"

namespace platform::native {

std::shared_ptr<events::Event> EnterFrameEvent::clone() const {
    auto copy = std::make_shared<EnterFrameEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::native

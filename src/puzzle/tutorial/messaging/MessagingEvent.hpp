// The tutorial framework's event: taps that did not advance a step (on the bus) and finished sequences (on the
// handler).
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Event.hpp"

namespace puzzle::tutorial::messaging {

/// The data of "sequenceComplete".
struct SequenceCompleteData {
    std::string completedSequenceName;
    /// The queue when the sequence completed, the next one still in it.
    std::vector<std::string> queuedSequenceNames;
};

/// Data comes before the bubbles flag.
class MessagingEvent : public platform::display::Event {
public:
    static constexpr std::string_view INPUT_UP_WHILE_WAITING_FOR_EVENT = "inputUpWhileWaitingForEvent";
    static constexpr std::string_view SEQUENCE_COMPLETE = "sequenceComplete";

    explicit MessagingEvent(std::string_view type, std::any data = {}, bool bubbles = false)
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace puzzle::tutorial::messaging

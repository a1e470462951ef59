// The tutorial sequencer: one named sequence at a time, a first-in-first-out queue, a completion flag
// "seq_" + name in the key-value store and the "sequenceComplete" notice. Scripts subclass it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "puzzle/tutorial/messaging/MessagingView.hpp"

namespace core::storage {
class IStorageManager;
}

namespace puzzle::tutorial::messaging {

/// Shares the store it takes from the locator at construction until destroy(); owns what its view owns.
class MessagingHandler : public MessagingView {
public:
    static constexpr std::string_view kFlagPrefix = "seq_";
    static constexpr std::string_view kAlreadyRunningMessage =
        "You're trying to start a new messaging sequence, but you haven't called \"completeSequence\" to end the "
        "previous one first. Try using addSequenceToQueue if you want sequences to queue up.";

    explicit MessagingHandler(const locator::CommonManagers& managers);
    ~MessagingHandler() override;

    /// Drops the store, then destroys the view.
    void destroy() override;

    [[nodiscard]] std::int32_t currentMessageStep() const { return currentMessageStep_; }

protected:
    /// Throws std::logic_error (kAlreadyRunningMessage) while a sequence runs; else runs step 1 at once.
    void startSequence(std::string_view sequenceKey);
    /// Queues the sequence while one runs; else starts it.
    void addSequenceToQueue(std::string_view sequenceKey);
    /// Hides everything, stores the flag, sends "sequenceComplete" and starts the next queued sequence.
    void completeSequence();
    /// The stored flag is 1; a missing or unreadable one counts as not shown.
    [[nodiscard]] bool haveShownSequence(std::string_view sequenceKey) const;
    /// Where "sequenceComplete" goes: the handler itself (a script that is also another dispatcher may point
    /// it there).
    [[nodiscard]] virtual platform::display::EventDispatcher& notices() { return *this; }

    std::int32_t currentMessageStep_ = 0;

private:
    std::shared_ptr<core::storage::IStorageManager> storageManager_;
};

}  // namespace puzzle::tutorial::messaging

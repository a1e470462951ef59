/*
 * Runs named tutorial sequences one after another on top of the view's step mechanics. A start
 * records the name and step 0, then hands over to stepToNextMessage(), which scripts override.
 * Completion stores a flag, tells the listeners, and only then frees the name and starts the front
 * of the queue.
 */
#include "puzzle/tutorial/messaging/MessagingHandler.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "core/storage/IStorageManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/tutorial/messaging/MessagingEvent.hpp"

namespace puzzle::tutorial::messaging {

namespace {

std::string flagKey(std::string_view sequenceKey) {
    return std::string(MessagingHandler::kFlagPrefix) + std::string(sequenceKey);
}

/// The stored value read as an integer: ints as they are, whole numbers and decimal texts converted, anything
/// else 0.
std::int64_t asInteger(const platform::store::StoreValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    // The fraction is cut off, so 1.0 reads as 1; NaN and the infinities read as 0.
    if (const auto* real = std::get_if<double>(&value))
        return std::isfinite(*real) ? static_cast<std::int64_t>(*real) : 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            std::size_t used = 0;
            const auto parsed = std::stoll(*text, &used);
            // The whole text must be a number: "1" gives 1, but "1x" stops after one of two
            // characters and gives 0. Empty or out-of-range text makes stoll throw and ends as 0
            // too.
            return used == text->size() ? parsed : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

MessagingHandler::MessagingHandler(const locator::CommonManagers& managers)
    : MessagingView(managers), storageManager_(managers.storageManager()) {}

MessagingHandler::~MessagingHandler() = default;

void MessagingHandler::destroy() {
    storageManager_.reset();
    MessagingView::destroy();
}

void MessagingHandler::startSequence(std::string_view sequenceKey) {
    if (currentSequenceName_) throw std::logic_error(std::string(kAlreadyRunningMessage));
    currentMessageStep_ = 0;
    // Set before the step runs, because a tap or a queue request tells from this name that a
    // sequence is active.
    currentSequenceName_ = std::string(sequenceKey);
    stepToNextMessage();
}

void MessagingHandler::addSequenceToQueue(std::string_view sequenceKey) {
    if (currentSequenceName_) {
        queuedSequenceNames_.emplace_back(sequenceKey);
        return;
    }
    startSequence(sequenceKey);
}

void MessagingHandler::completeSequence() {
    hideEverything();
    const std::string completed = currentSequenceName_.value_or(std::string());
    // Stored before the notice goes out, so a listener that asks haveShownSequence() already sees
    // the sequence as shown.
    if (storageManager_) storageManager_->saveData(flagKey(completed), std::int32_t{1});
    MessagingEvent notice(
        MessagingEvent::SEQUENCE_COMPLETE,
        SequenceCompleteData{.completedSequenceName = completed, .queuedSequenceNames = queuedSequenceNames_});
    // A listener may destroy the handler.
    auto keep = shared_from_this();
    // The name is still set while listeners run: a sequence they add is queued and picked up
    // below, whereas startSequence() would throw.
    notices().dispatchEvent(notice);
    currentSequenceName_.reset();
    if (queuedSequenceNames_.empty() || isDisposed()) return;
    // Copied, since the erase below destroys or overwrites the string at the front.
    const std::string next = queuedSequenceNames_.front();
    queuedSequenceNames_.erase(queuedSequenceNames_.begin());
    startSequence(next);
}

bool MessagingHandler::haveShownSequence(std::string_view sequenceKey) const {
    if (!storageManager_) return false;
    try {
        const auto stored = storageManager_->loadData(flagKey(sequenceKey));
        return stored && asInteger(*stored) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace puzzle::tutorial::messaging

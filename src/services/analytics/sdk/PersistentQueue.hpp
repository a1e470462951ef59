// The important messages in memory, mirrored by one file per message in the event store.
#pragma once

#include <deque>
#include <memory>

#include "services/analytics/sdk/IFileSystem.hpp"

namespace services::analytics::sdk {

/// Shares the file system. Loads the store once, at creation, oldest first.
///
/// A message whose file could not be written stays queued; its write is tried again at the next enqueue,
/// dequeue or removeAt (what a commit ends in), at most once between two calls of tick(), which the
/// background worker calls once per tick.
class PersistentQueue final : public IPersistentQueue {
public:
    explicit PersistentQueue(std::shared_ptr<IFileSystem> fileSystem);

    /// Stores the message under its eventId, then appends it. A null message is refused with
    /// std::invalid_argument.
    void enqueue(EventMessagePtr message) override;
    /// Removes the head and deletes its file.
    [[nodiscard]] EventMessagePtr dequeue() override;
    [[nodiscard]] EventMessagePtr take(std::int32_t index) override;
    /// Removes the message and deletes its file; a position outside the queue removes nothing.
    void removeAt(std::int32_t index) override;
    [[nodiscard]] std::int32_t count() const override { return static_cast<std::int32_t>(entries_.size()); }

    /// Allows the next retry of the writes that failed.
    void tick() { retryAllowed_ = true; }
    /// Messages queued whose file is not written.
    [[nodiscard]] std::int32_t unwrittenCount() const;

private:
    struct Entry {
        EventMessagePtr message;
        bool written = false;
    };

    [[nodiscard]] bool store(const EventMessage& message);
    void retryUnwritten();
    void forget(const Entry& entry);

    std::shared_ptr<IFileSystem> fileSystem_;
    std::deque<Entry> entries_;
    bool retryAllowed_ = true;
};

}  // namespace services::analytics::sdk

// The queue that bounds what is kept while the device is offline: new messages are dropped once it is full.
#pragma once

#include <cstdint>
#include <memory>

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/PersistentQueueProxy.hpp"

namespace services::analytics::sdk {

class IEnvironment;

/// Shares the wrapped queue and the environment. The drops of one offline spell are counted and logged in one
/// line, "LimitedQueue => enqueue :: dropped <n> messages while offline", when the queue first sees the device
/// online again, or when it is destroyed during the spell.
class LimitedQueue final : public PersistentQueueProxy {
public:
    LimitedQueue(std::shared_ptr<IPersistentQueue> queue, std::shared_ptr<IEnvironment> environment,
                 const Settings& settings);
    ~LimitedQueue() override;
    LimitedQueue(const LimitedQueue&) = delete;
    LimitedQueue& operator=(const LimitedQueue&) = delete;

    /// Dropped while offline and the wrapped queue holds offlineMessagesCount or more; forwarded otherwise.
    void enqueue(EventMessagePtr message) override;
    [[nodiscard]] EventMessagePtr dequeue() override;
    void removeAt(std::int32_t index) override;

    /// Every message dropped since creation.
    [[nodiscard]] std::int64_t droppedCount() const { return droppedTotal_; }

private:
    /// Writes the spell's line once the device is online again.
    void endSpellIfOnline();
    void logSpell();

    std::shared_ptr<IEnvironment> environment_;
    std::int32_t offlineMessagesCount_;
    std::int64_t droppedInSpell_ = 0;
    std::int64_t droppedTotal_ = 0;
};

}  // namespace services::analytics::sdk

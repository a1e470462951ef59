// The durable outbox of the mobile web analytics: hits wait in one SQLite file until a delivery is answered
// with success, in batches, backing off while deliveries fail. Owned by the extension; it borrows the runtime,
// which must outlive it. Nothing it was asked runs after it has gone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ext/analytics/MobileHit.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::ext::analytics {

class HitOutbox {
public:
    /// Hands a batch to the collector; `answered(true)` once the collector took it, `answered(false)` on any
    /// failure. May answer at once or on a later turn; an answer after the outbox has gone is ignored.
    using Deliver = std::function<void(const std::vector<MobileHit>& batch, std::function<void(bool)> answered)>;

    static constexpr std::size_t kBatchSize = 20;
    static constexpr std::size_t kCapacity = 10000;
    static constexpr double kFirstBackOffMs = 5000;
    static constexpr double kMaxBackOffMs = 300000;
    static constexpr const char* kFileName = "mobile-analytics-outbox.sqlite";

    /// Opens (creating when needed) the outbox at `path`; an empty path keeps the hits in memory only. A file
    /// that is damaged or not an outbox is set aside with one error line, and a fresh one starts. Delivery of
    /// hits waiting from an earlier run starts on a later timer turn.
    HitOutbox(runtime::Runtime& runtime, std::string path, Deliver deliver);
    ~HitOutbox();
    HitOutbox(const HitOutbox&) = delete;
    HitOutbox& operator=(const HitOutbox&) = delete;

    /// Keeps the hits (their ids given here) in one transaction, drops the oldest beyond kCapacity, and starts
    /// a delivery unless one is under way or backing off. Returns the ids given.
    std::vector<std::string> take(std::vector<MobileHit> hits);

    /// Hits waiting, oldest first (at most `limit`).
    [[nodiscard]] std::vector<MobileHit> waiting(std::size_t limit = kCapacity) const;
    [[nodiscard]] std::size_t waitingCount() const;
    /// The wait before the next attempt after the last failure; 0 after a success or before any failure.
    [[nodiscard]] double backOffMs() const;
    [[nodiscard]] bool delivering() const;
    /// The file in use; empty in memory (also when the file could not be opened).
    [[nodiscard]] const std::string& path() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::ext::analytics

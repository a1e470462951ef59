// The collector of the mobile web analytics' desktop stand-in: takes batches of hits and records each with its
// id. Owned by whoever serves it (the stand-in extension, the loopback kit, tools/fake-services).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ext/analytics/MobileHit.hpp"
#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::analytics {

/// Ops: signIn {} -> {token, expiresInSeconds}; collect {hits: [hit, ...]} (1 to 100 hits, each with an id)
/// -> {received: n}.
class MobileAnalyticsStandInService final : public standin::StandInService {
public:
    static constexpr std::string_view NAME = "mobileAnalytics";
    static constexpr std::string_view COLLECT = "collect";
    static constexpr std::size_t kMaxHitsPerRequest = 100;
    /// How many received hits the service keeps (the oldest go first).
    static constexpr std::size_t kKeptHits = 1000;

    explicit MobileAnalyticsStandInService(const time::IClock& clock);
    explicit MobileAnalyticsStandInService(const time::IClock&&) = delete;

    /// The hits received, in order of arrival; a hit sent again appears again.
    [[nodiscard]] const std::deque<MobileHit>& received() const { return received_; }
    /// Their ids, in the same order.
    [[nodiscard]] std::vector<std::string> receivedIds() const;
    /// Hits received since the service started (not capped).
    [[nodiscard]] std::size_t receivedCount() const { return receivedCount_; }
    /// `taken` hears each batch the service took, as it takes it (a tool's hit log).
    void setObserver(std::function<void(const std::vector<MobileHit>&)> taken) { observer_ = std::move(taken); }

    [[nodiscard]] nlohmann::ordered_json state() const override;
    void restore(const nlohmann::ordered_json& state) override;

protected:
    standin::StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;

private:
    void keep(MobileHit hit);

    std::deque<MobileHit> received_;
    std::size_t receivedCount_ = 0;
    std::function<void(const std::vector<MobileHit>&)> observer_;
};

}  // namespace platform::ext::analytics

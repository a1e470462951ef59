// The analytics manager of the game: the reports of AbstractAnalyticManager over the SDK that its initialize
// starts. Borrows the runtime, which must outlive it; the SDK keeps the tracking factory it makes, and the SDK it
// started stops when the manager goes, so that nothing of it outlives the runtime.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/analytics/AbstractAnalyticManager.hpp"
#include "services/analytics/sdk/ITrackingFactory.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics {

class AnalyticManager final : public AbstractAnalyticManager {
public:
    /// Makes the SDK's tracking factory from the configuration.
    using FactoryMaker = std::function<std::shared_ptr<sdk::ITrackingFactory>(
        platform::runtime::Runtime&, const std::shared_ptr<const AnalyticConfiguration>&)>;

    /// Without a maker the provider dispatch's TrackingFactory serves.
    explicit AnalyticManager(platform::runtime::Runtime& runtime, FactoryMaker makeFactory = {});
    AnalyticManager(platform::runtime::Runtime&&, FactoryMaker = {}) = delete;
    ~AnalyticManager() override;
    AnalyticManager(const AnalyticManager&) = delete;
    AnalyticManager& operator=(const AnalyticManager&) = delete;

    /// The base's steps, then starts the SDK once per process from the configuration's `taInfo`. Throws
    /// AnalyticsException when the SDK has been started before, std::invalid_argument without a `taInfo`
    /// (the converters are rebuilt first in both cases).
    void initialize(std::shared_ptr<const AnalyticConfiguration> configuration) override;
    /// The SDK environment's user id; throws AnalyticsException before the SDK starts.
    [[nodiscard]] std::string userId() const;
    [[nodiscard]] const std::string& telvoServerUrl() const { return telvoServerUrl_; }

private:
    platform::runtime::Runtime& runtime_;
    FactoryMaker makeFactory_;
    /// The environment of the SDK this manager started; none when it started none.
    std::weak_ptr<sdk::IEnvironment> started_;
};

}  // namespace services::analytics

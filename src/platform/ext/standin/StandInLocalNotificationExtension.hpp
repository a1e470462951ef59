// Local notifications on the desktop: the stand-in service keeps them, and those falling due while the game runs
// arrive as ARRIVED_WHILE_RUNNING; no OS notification is shown. Owned by the runtime's extension set; borrows the
// runtime, which must outlive it.
#pragma once

#include <memory>
#include <string>

#include "platform/ext/ILocalNotificationExtension.hpp"
#include "platform/ext/standin/LocalNotificationStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/runtime/ServiceDelays.hpp"

namespace platform::ext::standin {

class StandInLocalNotificationExtension final : public ILocalNotificationExtension {
public:
    /// `standIn`: "local" (the service in process, its state in the store) or the stand-in's https address.
    StandInLocalNotificationExtension(runtime::Runtime& runtime, std::string standIn);
    /// The given service in process, its state not stored (tests script it).
    StandInLocalNotificationExtension(runtime::Runtime& runtime,
                                      std::shared_ptr<LocalNotificationStandInService> service);
    ~StandInLocalNotificationExtension() override;

    /// How often, at most, the service is asked for due notifications.
    static constexpr double kCheckMs = 1000.0;

    [[nodiscard]] bool isSupported() const override { return true; }
    /// Signs in; what fell due while the game was closed is dropped with a trace line. Then due ones are checked.
    void registerForNotifications() override;
    void setBadgeNumber(int number) override;
    void scheduleNotification(int id, double secondsFromNow, const std::string& title, const std::string& message,
                              const std::string& fifth, const nlohmann::ordered_json& extra) override;
    void cancelNotification(int id) override;

private:
    void armCheck(double delayMs);
    void check();
    void deliver(const StandInResult& result);
    /// From now to the wall-clock time, at most one check period.
    [[nodiscard]] double delayUntil(std::int64_t wallMs) const;

    runtime::Runtime& runtime_;
    runtime::ServiceDelays delays_;
    std::unique_ptr<StandInClient> client_;
    bool registered_ = false;
    bool checking_ = false;
    bool checkFailing_ = false;
    double checkDueAtMs_ = 0;  ///< when the waiting check runs (runtime clock)
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin

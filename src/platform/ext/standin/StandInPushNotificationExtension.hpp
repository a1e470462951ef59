// Push notifications on the desktop: registers with the stand-in service, keeps the player's tags there and
// fetches its queued messages at registration and every 60 s. Owned by the runtime's extension set; borrows the
// runtime, which must outlive it.
#pragma once

#include <memory>
#include <string>

#include "platform/ext/IPushNotificationExtension.hpp"
#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/runtime/ServiceDelays.hpp"

namespace platform::ext::standin {

class StandInPushNotificationExtension final : public IPushNotificationExtension {
public:
    static constexpr double kPollMs = 60'000.0;

    /// `standIn`: "local" (the service in process, its state in the store) or the stand-in's https address.
    StandInPushNotificationExtension(runtime::Runtime& runtime, std::string standIn);
    /// The given service in process, its state not stored (tests script it).
    StandInPushNotificationExtension(runtime::Runtime& runtime,
                                     std::shared_ptr<PushNotificationStandInService> service);
    ~StandInPushNotificationExtension() override;

    [[nodiscard]] bool isSupported() const override { return true; }
    [[nodiscard]] bool areNotificationsAvailable() const override { return true; }
    /// TOKEN_REGISTERED or TOKEN_REGISTRATION_FAILED follows on a later turn; then the messages are fetched.
    void initOneSignal(const std::string& appId, const std::string& projectNumber, bool flag) override;
    void setTags(const nlohmann::ordered_json& tags) override;

private:
    void poll();
    void armPoll();

    runtime::ServiceDelays delays_;
    std::unique_ptr<StandInClient> client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin

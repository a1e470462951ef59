// Push notifications where no push service is configured: not supported, never available, every call does nothing.
#pragma once

#include "platform/ext/IPushNotificationExtension.hpp"

namespace platform::ext {

class UnsupportedPushNotificationExtension final : public IPushNotificationExtension {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    [[nodiscard]] bool areNotificationsAvailable() const override { return false; }
    void initOneSignal(const std::string&, const std::string&, bool) override {}
    void setTags(const nlohmann::ordered_json&) override {}
};

}  // namespace platform::ext

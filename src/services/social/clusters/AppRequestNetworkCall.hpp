// The request dialog: shows the extension's game-request dialog (the plain one where it is not offered) and
// answers with the dialog's result. Made with std::make_shared; it holds itself until the dialog has answered or
// destroy() is called.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/events/Subscription.hpp"
#include "platform/ext/ISocialNetworkExtension.hpp"
#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/social/clusters/IRequestSendData.hpp"

namespace services::social::clusters {

class AppRequestNetworkCall : public std::enable_shared_from_this<AppRequestNetworkCall> {
public:
    static constexpr int kCancelledCode = 600;
    static constexpr int kFailedCode = 400;

    /// Builds the data text: "u=" a fresh 16-digit id ";", then "name=value;" for every data member.
    AppRequestNetworkCall(std::shared_ptr<const IRequestSendData> requestData,
                          platformservice::calls::CallCallback callBack, std::string uniqueId);

    /// Shows the dialog on `extension` and waits for its first dialog notification.
    void start(platform::ext::ISocialNetworkExtension& extension);
    /// Unsubscribes; the callback is never called afterwards.
    void destroy();

    [[nodiscard]] const std::string& dataText() const { return dataText_; }

private:
    void answer(const platform::events::Event& event);

    std::shared_ptr<const IRequestSendData> requestData_;
    platformservice::calls::CallCallback callBack_;
    std::string dataText_;
    bool started_ = false;
    platform::events::Subscription finished_;
    platform::events::Subscription cancelled_;
    platform::events::Subscription failed_;
};

}  // namespace services::social::clusters

// Sends one request dialog through the social-network manager's request cluster and sends "requestevent.complete"
// on itself with the result. Made with std::make_shared; the cluster's answer holds it weakly.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/EventDispatcher.hpp"
#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/social/clusters/IRequestSendData.hpp"

namespace services::social {
class IFacebookManager;
}

namespace services::social::requests {

class RequestSender : public platform::display::EventDispatcher, public std::enable_shared_from_this<RequestSender> {
public:
    /// `social` must outlive the sender (its app-request manager owns the sender).
    RequestSender(IFacebookManager* social, std::shared_ptr<const clusters::IRequestSendData> data,
                  std::int32_t id = 0);

    /// Without a request cluster the completion carries none at once.
    virtual void execute();
    /// Drops both references; the answer is not sent afterwards.
    virtual void destroy();

    [[nodiscard]] std::int32_t id() const { return _id; }
    void setId(std::int32_t id) { _id = id; }
    [[nodiscard]] const std::shared_ptr<const clusters::IRequestSendData>& data() const { return _data; }

protected:
    /// The handler for the cluster: sends the completion unless destroyed.
    [[nodiscard]] platformservice::calls::CallCallback answerHandler();
    void complete(const platformservice::calls::ResultData& result);

    IFacebookManager* _social;
    std::shared_ptr<const clusters::IRequestSendData> _data;
    std::int32_t _id;
    bool destroyed_ = false;
};

}  // namespace services::social::requests

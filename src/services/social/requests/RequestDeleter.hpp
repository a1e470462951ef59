// Deletes one received request through the request cluster; completes like a sender.
#pragma once

#include <string>

#include "services/social/requests/RequestSender.hpp"

namespace services::social::requests {

class RequestDeleter final : public RequestSender {
public:
    RequestDeleter(IFacebookManager* social, std::string reqId, std::int32_t id = 0);

    /// Without a request cluster the completion carries none at once.
    void execute() override;

    [[nodiscard]] const std::string& requestId() const { return _reqId; }

private:
    std::string _reqId;
};

}  // namespace services::social::requests

// The app-request calls: list, read, delete and the request dialog. Each answers its callback once.
#pragma once

#include <memory>
#include <string>

#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/social/clusters/IRequestSendData.hpp"

namespace services::social::clusters {

class IRequestCluster {
public:
    using Callback = platformservice::calls::CallCallback;
    virtual ~IRequestCluster() = default;
    /// The parsed reply (a JsonReply).
    virtual void callAppGetRequest(const std::string& requestId, Callback callBack = {}) = 0;
    /// {ErrorCode 0, "OK", Result} or ErrorCode 1006 (a JsonReply).
    virtual void callAppRequestDelete(const std::string& requestId, Callback callBack = {}) = 0;
    /// The dialog's result object (a JsonReply), with "error_code" 600 or 400 and "toUsers" when it did not send.
    virtual void callAppRequest(std::shared_ptr<const IRequestSendData> requestData, Callback callBack) = 0;
    /// The parsed reply (a JsonReply); its data member lists the pending requests.
    virtual void callAppRequestsList(Callback callBack) = 0;
};

}  // namespace services::social::clusters

// The social network's app-request calls over the shared bag; the dialog goes through the bag's runtime's social
// network.
#pragma once

#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/clusters/IRequestCluster.hpp"

namespace services::social::clusters {

class RequestCluster final : public IRequestCluster {
public:
    explicit RequestCluster(platformservice::calls::ServiceParamsPtr serviceParams);

    void callAppGetRequest(const std::string& requestId, Callback callBack = {}) override;
    void callAppRequestDelete(const std::string& requestId, Callback callBack = {}) override;
    /// Without a runtime the dialog answers as failed (400) at once.
    void callAppRequest(std::shared_ptr<const IRequestSendData> requestData, Callback callBack) override;
    void callAppRequestsList(Callback callBack) override;

private:
    platformservice::calls::ServiceParamsPtr serviceParams_;
};

}  // namespace services::social::clusters

/*
 * Makes one cluster call and turns its answer into a COMPLETE event. A listener must be subscribed
 * before execute(), since without a cluster the event is sent during that very call.
 */
#include "services/social/requests/RequestSender.hpp"

#include <any>
#include <utility>

#include "services/social/IFacebookManager.hpp"
#include "services/social/clusters/IRequestCluster.hpp"
#include "services/social/requests/RequestEvent.hpp"

namespace services::social::requests {

RequestSender::RequestSender(IFacebookManager* social, std::shared_ptr<const clusters::IRequestSendData> data,
                             std::int32_t id)
    : _social(social), _data(std::move(data)), _id(id) {}

platformservice::calls::CallCallback RequestSender::answerHandler() {
    // The weak handle lets a late answer to a released sender be dropped instead of keeping it
    // alive.
    return [weak = weak_from_this()](const platformservice::calls::ResultData& result) {
        if (const auto self = weak.lock()) self->complete(result);
    };
}

void RequestSender::complete(const platformservice::calls::ResultData& result) {
    if (destroyed_) return;
    // The manager reads the payload back as ResultData, so it must be stored as exactly that type.
    dispatchEventWith(RequestEvent::COMPLETE, false, std::any(result));
}

void RequestSender::execute() {
    const auto cluster = _social != nullptr ? _social->requestCluster() : nullptr;
    if (!cluster) {
        complete(nullptr);
        return;
    }
    cluster->callAppRequest(_data, answerHandler());
}

void RequestSender::destroy() {
    destroyed_ = true;
    _social = nullptr;
    _data.reset();
}

}  // namespace services::social::requests

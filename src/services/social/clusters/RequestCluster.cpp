/*
 * Starts app-request operations over one shared parameter bag. Listing, reading and deleting go
 * through run(), which builds a graph call and starts it with the current access token, while the
 * request dialog is shown by its own call object directly on the extension. The runtime and
 * extension are looked up again for each operation and not cached. Without them the calls are
 * still started: graph calls get an empty token, and the dialog gets an extension that refuses.
 */
#include "services/social/clusters/RequestCluster.hpp"

#include <stdexcept>
#include <utility>

#include "platform/ext/Extensions.hpp"
#include "platform/ext/UnsupportedSocialNetworkExtension.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/social/clusters/AppRequestNetworkCall.hpp"
#include "services/social/graph/AppGetRequestNetworkCall.hpp"
#include "services/social/graph/AppRequestDeleteNetworkCall.hpp"
#include "services/social/graph/AppRequestsListNetworkCall.hpp"
#include "services/social/util/SocialGUIDGenerator.hpp"

namespace services::social::clusters {

using platformservice::calls::ServiceParamsPtr;

namespace {

// Null when there is no bag or the bag has no runtime, so callers must check. The shared pointer
// keeps the extension alive while they use it.
std::shared_ptr<platform::ext::ISocialNetworkExtension> extensionOf(const ServiceParamsPtr& params) {
    platform::runtime::Runtime* runtime = params ? params->runtime() : nullptr;
    return runtime != nullptr ? runtime->extensions().socialNetworkRef() : nullptr;
}

/// Where there is no runtime: both dialogs refuse, so the request answers as failed.
class NoDialogs final : public platform::ext::UnsupportedSocialNetworkExtension {
public:
    void showGameRequestDialog(const std::string&, const std::string&, const std::string&,
                               const std::optional<std::string>&, const std::optional<std::string>&,
                               const std::optional<std::string>&) override {
        // AppRequestNetworkCall::start catches this and tries the plain dialog, whose throw then
        // produces the failed answer.
        throw std::logic_error("no social network");
    }
    void showRequestDialog(const std::string&, const std::string&, const std::string&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>&) override {
        throw std::logic_error("no social network");
    }
};

// The arguments go to the constructor of Call. No reference is kept here after the return, so a
// call that waits for its reply has to be held elsewhere.
template <class Call, class... Args>
void run(const ServiceParamsPtr& params, Args&&... args) {
    const auto call = std::make_shared<Call>(std::forward<Args>(args)...);
    const auto social = extensionOf(params);
    graph::social_ns::Access::start(*call, social ? social->accessToken() : std::string(), params);
}

}  // namespace

RequestCluster::RequestCluster(ServiceParamsPtr serviceParams) : serviceParams_(std::move(serviceParams)) {}

void RequestCluster::callAppGetRequest(const std::string& requestId, Callback callBack) {
    run<graph::AppGetRequestNetworkCall>(serviceParams_, requestId, std::move(callBack));
}

void RequestCluster::callAppRequestDelete(const std::string& requestId, Callback callBack) {
    run<graph::AppRequestDeleteNetworkCall>(serviceParams_, requestId, std::move(callBack));
}

void RequestCluster::callAppRequest(std::shared_ptr<const IRequestSendData> requestData, Callback callBack) {
    platform::runtime::Runtime* runtime = serviceParams_ ? serviceParams_->runtime() : nullptr;
    const auto social = extensionOf(serviceParams_);
    // The id needs a runtime; without one it is empty and the data text begins "u=;".
    const std::string uniqueId = runtime != nullptr ? util::SocialGUIDGenerator::create16(*runtime) : std::string();
    const auto call = std::make_shared<AppRequestNetworkCall>(std::move(requestData), std::move(callBack), uniqueId);
    if (social) {
        call->start(*social);
    } else {
        // A local object is enough: both of its dialogs throw, so start() answers and returns
        // before it would subscribe to it.
        NoDialogs none;
        call->start(none);
    }
}

void RequestCluster::callAppRequestsList(Callback callBack) {
    run<graph::AppRequestsListNetworkCall>(serviceParams_, std::move(callBack));
}

}  // namespace services::social::clusters

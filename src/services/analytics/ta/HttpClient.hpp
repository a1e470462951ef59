// One HTTP request of the TA sender, from issue to its single result word; the TA sender makes one per request
// with std::make_shared and drops it after the word. The runtime must outlive it.
#pragma once

#include <string>
#include <string_view>

#include "services/analytics/sdk/HttpClient.hpp"

namespace services::analytics::ta {

class TAEventSender;

/// The SDK client's protocol and words, in the TA package.
class HttpClient : public sdk::HttpClient {
public:
    HttpClient(platform::runtime::Runtime& runtime, std::string requestUri)
        : sdk::HttpClient(runtime, std::move(requestUri)) {}

private:
    friend class TAEventSender;
    using sdk::HttpClient::destroy;
    using sdk::HttpClient::send;
};

}  // namespace services::analytics::ta

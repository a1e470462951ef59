// A request callback in one of its two forms (with the result, or with nothing); shared handles tell callbacks
// apart, so one handle given to several sends can be removed from all of them.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "services/platformservice/calls/INetworkCall.hpp"

namespace services::social::requests {

class RequestCallback {
public:
    using WithResult = std::function<void(const platformservice::calls::ResultData&)>;
    using Plain = std::function<void()>;

    explicit RequestCallback(WithResult callback) : callback_(std::move(callback)) {}
    explicit RequestCallback(Plain callback) : callback_(std::move(callback)) {}

    /// Calls the callback in its own form.
    void operator()(const platformservice::calls::ResultData& result) const {
        if (const auto* with = std::get_if<WithResult>(&callback_)) {
            if (*with) (*with)(result);
        } else if (const auto& plain = std::get<Plain>(callback_)) {
            plain();
        }
    }

private:
    std::variant<WithResult, Plain> callback_;
};

/// None: no callback.
using RequestCallbackPtr = std::shared_ptr<const RequestCallback>;

}  // namespace services::social::requests

// The validating queue that logs a broken rule and drops the message.
#pragma once

#include "services/analytics/sdk/ValidatorBase.hpp"

namespace services::analytics::sdk {

class SilentValidationQueue final : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;

    /// Forwards a valid message. A broken rule, or an error of the wrapped queue, writes
    /// "SilentValidationQueue => enqueue :: " and the error's kind and message, and drops the message.
    void enqueue(EventMessagePtr message) override;
};

}  // namespace services::analytics::sdk

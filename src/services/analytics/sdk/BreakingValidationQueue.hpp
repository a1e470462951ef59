// The validating queue that raises a broken rule to the caller of enqueue.
#pragma once

#include "services/analytics/sdk/ValidatorBase.hpp"

namespace services::analytics::sdk {

class BreakingValidationQueue final : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;

    /// Forwards a valid message; throws std::invalid_argument with the rule's message otherwise.
    void enqueue(EventMessagePtr message) override {
        assertIsValid(message.get());
        ValidatorBase::enqueue(std::move(message));
    }
};

}  // namespace services::analytics::sdk

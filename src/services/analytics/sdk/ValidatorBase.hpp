// The validation rules a message must pass before it is queued; the base of the validating queues.
#pragma once

#include <memory>

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/PersistentQueueProxy.hpp"

namespace services::analytics::sdk {

/// Shares the wrapped queue; keeps its own copy of the settings' three length limits.
class ValidatorBase : public PersistentQueueProxy {
public:
    ValidatorBase(std::shared_ptr<IPersistentQueue> queue, const Settings& settings);

protected:
    /// Throws std::invalid_argument with the first failing rule's message. The limits are inclusive; lengths
    /// count UTF-16 code units of a value's text form; null values pass, a null payload passes.
    void assertIsValid(const EventMessage* message) const;

private:
    std::int32_t maxEventNameLength_;
    std::int32_t maxPayloadKeyLength_;
    std::int32_t maxPayloadValueLength_;
};

}  // namespace services::analytics::sdk

/*
 * Checks a message and forwards it inside one try block, so a standard exception from either step
 * ends in the log, not at the caller.
 */
#include "services/analytics/sdk/SilentValidationQueue.hpp"

#include <stdexcept>

#include "core/common/Logger.hpp"

namespace services::analytics::sdk {

void SilentValidationQueue::enqueue(EventMessagePtr message) {
    try {
        assertIsValid(message.get());
        ValidatorBase::enqueue(std::move(message));
    } catch (const std::invalid_argument& e) {
        // The two specific types come before std::exception, their base, which would otherwise
        // catch them first.
        core::common::Logger::log(std::string("SilentValidationQueue => enqueue :: ArgumentError: ") + e.what());
    } catch (const std::out_of_range& e) {
        core::common::Logger::log(std::string("SilentValidationQueue => enqueue :: RangeError: ") + e.what());
    } catch (const std::exception& e) {
        core::common::Logger::log(std::string("SilentValidationQueue => enqueue :: Error: ") + e.what());
    }
}

}  // namespace services::analytics::sdk

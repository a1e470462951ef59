/*
 * Holds the gate's throw, so that the header does not need AnalyticsException.
 */
#include "services/analytics/sdk/EnumBase.hpp"

#include "services/analytics/sdk/AnalyticsException.hpp"

namespace services::analytics::sdk {

void EnumGate::refuse() {
    throw AnalyticsException("The enum is already created.");
}

}  // namespace services::analytics::sdk

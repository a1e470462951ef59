#include "puzzle/constants/AnalyticsProperties.hpp"

#include "platform/runtime/UniqueIds.hpp"

namespace puzzle::constants {

const std::string& AnalyticsProperties::sessionID(platform::runtime::IUniqueIdGenerator& ids) {
    if (!sessionID_) sessionID_ = ids.next();
    return *sessionID_;
}

}  // namespace puzzle::constants

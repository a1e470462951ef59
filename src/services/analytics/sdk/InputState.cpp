/*
 * Combines input kinds by OR-ing their bits and joining their names.
 */
#include "services/analytics/sdk/InputState.hpp"

namespace services::analytics::sdk {

InputState& InputState::and_(const InputState& other) {
    // Adding 2 to 6 changes nothing, as 6 & 2 is already 2.
    if ((value_ & other.value_) != other.value_) {
        value_ |= other.value_;
        text_ += "|" + other.text_;
    }
    return *this;
}

}  // namespace services::analytics::sdk

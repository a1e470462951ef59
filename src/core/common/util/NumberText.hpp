// Numbers as text with the ECMAScript rules: shortest round trip, no ".0", exponent only from 1e21 and below 1e-6.
#pragma once

#include <string>

namespace core::common::util {

[[nodiscard]] std::string numberToText(double value);

}  // namespace core::common::util

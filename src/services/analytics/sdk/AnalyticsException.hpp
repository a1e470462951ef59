// The analytics SDK's error: a message text, empty by default.
#pragma once

#include <stdexcept>
#include <string>

namespace services::analytics::sdk {

class AnalyticsException : public std::runtime_error {
public:
    explicit AnalyticsException(const std::string& message = {}) : std::runtime_error(message) {}
};

}  // namespace services::analytics::sdk

// What a custom event converter makes of a custom event for one provider: name, category and parameters; a value.
#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/CustomEventConversionParam.hpp"

namespace services::analytics {

class CustomEventConversion {
public:
    CustomEventConversion(std::string eventName, std::string eventCategory)
        : eventName_(std::move(eventName)), eventCategory_(std::move(eventCategory)) {}

    [[nodiscard]] const std::string& eventName() const { return eventName_; }
    [[nodiscard]] const std::string& eventCategory() const { return eventCategory_; }
    /// In the order they were added.
    [[nodiscard]] const std::vector<CustomEventConversionParam>& eventParams() const { return eventParams_; }

    /// Appends one parameter.
    void addEventParam(std::string valueAsString, double valueAsNumber = std::numeric_limits<double>::quiet_NaN()) {
        eventParams_.emplace_back(std::move(valueAsString), valueAsNumber);
    }

private:
    std::string eventName_;
    std::string eventCategory_;
    std::vector<CustomEventConversionParam> eventParams_;
};

}  // namespace services::analytics

// One parameter of a custom event conversion: a text and, when it has one, a number; a plain value.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace services::analytics {

class CustomEventConversionParam {
public:
    explicit CustomEventConversionParam(std::string valueAsString,
                                        double valueAsNumber = std::numeric_limits<double>::quiet_NaN())
        : valueAsString_(std::move(valueAsString)), valueAsNumber_(valueAsNumber) {}

    [[nodiscard]] const std::string& valueAsString() const { return valueAsString_; }
    /// NaN when the parameter has no number.
    [[nodiscard]] double valueAsNumber() const { return valueAsNumber_; }
    [[nodiscard]] bool isNumber() const { return !std::isnan(valueAsNumber_); }

private:
    std::string valueAsString_;
    double valueAsNumber_;
};

}  // namespace services::analytics

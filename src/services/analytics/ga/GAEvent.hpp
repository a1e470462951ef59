// The web-analytics provider's event record, written as JSON into the payload under "gaEvent"; immutable value.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services::analytics::ga {

class GAEvent {
public:
    using Text = std::optional<std::string>;

    GAEvent(std::string category, std::string action, std::int32_t importance, Text label = std::nullopt,
            double value = std::numeric_limits<double>::quiet_NaN());
    virtual ~GAEvent() = default;
    GAEvent(const GAEvent&) = default;
    GAEvent& operator=(const GAEvent&) = default;
    GAEvent(GAEvent&&) = default;
    GAEvent& operator=(GAEvent&&) = default;

    [[nodiscard]] const std::string& category() const { return category_; }
    [[nodiscard]] const std::string& action() const { return action_; }
    /// None when not given.
    [[nodiscard]] const Text& label() const { return label_; }
    /// NaN when not given.
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] std::int32_t importance() const { return importance_; }

    /// "category", "action", "label", "value", "importance"; a missing label and a NaN value as null.
    [[nodiscard]] virtual nlohmann::ordered_json toJson() const;
    /// toJson() as compact text.
    [[nodiscard]] std::string toJsonText() const;

    /// Reads a record's text back: none when it is not a JSON object, lacks "category" or "action" as text, or
    /// holds a member of the wrong type. A missing label or value reads as none or NaN, a missing importance as 0.
    [[nodiscard]] static std::optional<GAEvent> fromJson(std::string_view text);

protected:
    /// The members common to the web and mobile records; false when one has the wrong type.
    static bool readCommon(const nlohmann::ordered_json& object, std::string& category, std::string& action,
                           Text& label, double& value, std::int32_t& importance);

private:
    std::string category_;
    std::string action_;
    Text label_;
    double value_;
    std::int32_t importance_;
};

}  // namespace services::analytics::ga

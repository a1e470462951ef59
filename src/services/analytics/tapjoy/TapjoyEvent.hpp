// The offer-wall provider's event record, written as JSON into the payload under "tjEvent"; immutable value.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services::analytics::tapjoy {

class TapjoyEvent {
public:
    using Text = std::optional<std::string>;

    /// values: any value, or null for none.
    TapjoyEvent(std::string name, std::string category, std::int32_t importance, Text param1 = std::nullopt,
                Text param2 = std::nullopt, nlohmann::ordered_json values = nullptr);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& category() const { return category_; }
    [[nodiscard]] const Text& param1() const { return param1_; }
    [[nodiscard]] const Text& param2() const { return param2_; }
    [[nodiscard]] const nlohmann::ordered_json& values() const { return values_; }
    [[nodiscard]] std::int32_t importance() const { return importance_; }

    /// "name", "category", "param1", "param2", "values", "importance"; missing ones as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] std::string toJsonText() const;

    /// None when the text is not a JSON object, lacks "name" or "category" as text, or holds a member of the
    /// wrong type. Missing parameters read as none, a missing importance as 0.
    [[nodiscard]] static std::optional<TapjoyEvent> fromJson(std::string_view text);

private:
    std::string name_;
    std::string category_;
    Text param1_;
    Text param2_;
    nlohmann::ordered_json values_;
    std::int32_t importance_;
};

}  // namespace services::analytics::tapjoy

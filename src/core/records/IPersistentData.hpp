// The contract of a persistent record: its defaults, its reading from JSON and the JSON object it is stored as.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace core::records {

class IPersistentData {
public:
    static constexpr std::string_view kQualifiedName = "core.records::IPersistentData";
    virtual ~IPersistentData() = default;

    /// Fills the record with its default values.
    virtual void buildDefault() = 0;
    /// Fills the record from a parsed JSON object; may throw on members it cannot read (the stored text is then
    /// set aside and the defaults rebuilt).
    virtual void parseData(const nlohmann::ordered_json& json) = 0;
    /// The values the record keeps, one member each under its own name.
    [[nodiscard]] virtual nlohmann::ordered_json toJson() const = 0;
};

}  // namespace core::records

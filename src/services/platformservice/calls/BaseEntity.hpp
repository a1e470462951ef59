// The base of the platform's data records and of every result a call hands its callback.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/common/IDestroyable.hpp"

namespace services::platformservice::calls {

/// Results are shared: the callback may keep one after its call has gone.
class BaseEntity : public core::common::IDestroyable {
public:
    ~BaseEntity() override = default;
    /// Fills the fields from a record; the base reads nothing.
    virtual void deserializeObject(const nlohmann::ordered_json& record);
    /// A plain object ready for JSON; the base gives an empty object.
    [[nodiscard]] virtual nlohmann::ordered_json serializeObject() const;
    void destroy() override {}

protected:
    /// The record's member of that name; null when the record is not an object or lacks it.
    [[nodiscard]] static const nlohmann::ordered_json& member(const nlohmann::ordered_json& record, const char* name);
    /// Null stays none; else the value's text form.
    [[nodiscard]] static std::optional<std::string> parseAsString(const nlohmann::ordered_json& value);
    /// Null gives false; else true exactly when the text in lower case is "true".
    [[nodiscard]] static bool parseAsBoolean(const nlohmann::ordered_json& value);
    /// Null or "" gives none; else the date (ms since 1970) that msFromServerTime reads.
    [[nodiscard]] static std::optional<std::int64_t> parseAsUnixData(const nlohmann::ordered_json& value);
};

/// What a call answers with; null when it was stopped without data or refused by a disabled service.
using ResultData = std::shared_ptr<BaseEntity>;

}  // namespace services::platformservice::calls

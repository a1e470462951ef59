/*
 * Reads the platform's reply wrapper into fields, and extracts error codes and log texts from
 * finished results of differing types. deserializeObject replaces all fields from an object
 * record, with defaults for missing members. errorCodeOf and errorMessageForLog find the concrete
 * type by dynamic_cast, so callers can pass any ResultData, including null.
 */
#include "services/platformservice/calls/PlatformCallResult.hpp"

#include <cmath>
#include <limits>

#include "services/platformservice/calls/JsonReply.hpp"

namespace services::platformservice::calls {

namespace {

/// A whole number within the 32-bit range, else none.
std::optional<std::int32_t> int32Of(const nlohmann::ordered_json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // is_number_integer is also true for unsigned values, so they are excluded here and compared
    // as uint64 below, where large ones cannot turn negative.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The range is checked before the cast, because converting an out-of-range double is
        // undefined. 5.0 gives 5; 5.5 gives none.
        if (std::isfinite(v) && v == std::trunc(v) && v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

}  // namespace

PlatformCallResult::PlatformCallResult(const nlohmann::ordered_json& record) {
    if (!record.is_null()) PlatformCallResult::deserializeObject(record);
}

void PlatformCallResult::deserializeObject(const nlohmann::ordered_json& record) {
    // A record that is no object leaves the fields as they were.
    if (!record.is_object()) return;
    const auto code = record.find("ErrorCode");
    if (code == record.end() || code->is_null()) {
        ErrorCode = ServiceErrorCodes::SUCCESS;
    } else {
        // A code that is no 32-bit whole number is not a success.
        ErrorCode = int32Of(*code).value_or(ServiceErrorCodes::DEFAULT_ERROR);
    }
    const auto message = record.find("ErrorMessage");
    ErrorMessage = message != record.end() ? parseAsString(*message) : std::nullopt;
    const auto result = record.find("Result");
    if (result != record.end())
        Result = *result;
    else
        Result.reset();
    const auto signature = record.find("sign");
    sign = signature != record.end() ? parseAsString(*signature) : std::nullopt;
    const auto stamp = record.find("ts");
    // A missing or non-numeric "ts" becomes 0, so a reused object keeps no old stamp.
    ts = stamp != record.end() && stamp->is_number() ? stamp->get<double>() : 0;
}

void PlatformCallResult::destroy() {
    Result.reset();
}

std::optional<std::int32_t> errorCodeOf(const ResultData& result) {
    if (!result) return std::nullopt;
    // The cast also matches derived results such as BatchCallResult.
    if (const auto* platform = dynamic_cast<const PlatformCallResult*>(result.get())) return platform->ErrorCode;
    if (const auto* reply = dynamic_cast<const JsonReply*>(result.get())) {
        if (!reply->value.is_object()) return std::nullopt;
        const auto code = reply->value.find("ErrorCode");
        // In an unwrapped reply a missing code means none, whereas deserializeObject above turns a
        // missing code into SUCCESS.
        if (code == reply->value.end()) return std::nullopt;
        return int32Of(*code);
    }
    return std::nullopt;
}

std::string errorMessageForLog(const ResultData& result) {
    constexpr std::size_t kMaxBytes = 200;
    // A null result casts to a null pointer and so ends in "none" as well.
    const auto* platform = dynamic_cast<const PlatformCallResult*>(result.get());
    if (platform == nullptr || !platform->ErrorMessage) return "none";
    std::string text = platform->ErrorMessage->substr(0, kMaxBytes);
    // Control characters become spaces, which keeps the message on one log line. The unsigned cast
    // matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and be blanked
    // too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

}  // namespace services::platformservice::calls

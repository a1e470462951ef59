// The result object a platform call hands its callback: the error code, message, payload and reply signature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/platformservice/calls/BaseEntity.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"

namespace services::platformservice::calls {

class PlatformCallResult : public BaseEntity {
public:
    /// Reads the record when there is one; a null record leaves ErrorCode 201 and nothing read.
    explicit PlatformCallResult(const nlohmann::ordered_json& record = nullptr);

    /// "ErrorCode" (0 when the record lacks it), "ErrorMessage", "Result", "sign", "ts".
    void deserializeObject(const nlohmann::ordered_json& record) override;
    /// Drops Result.
    void destroy() override;

    std::int32_t ErrorCode = ServiceErrorCodes::DEFAULT_ERROR;
    std::optional<std::string> ErrorMessage;
    /// None when the record had no "Result" member.
    std::optional<nlohmann::ordered_json> Result;
    std::optional<std::string> sign;
    /// 0 until read, and for a record without a usable "ts".
    double ts = 0;
    /// Never read from the reply; call classes attach their own data (null: none).
    nlohmann::ordered_json customData = nullptr;
};

/// The error code a result carries: a platform result's ErrorCode, or the integer "ErrorCode" member of a JSON
/// reply object; none for no result or a reply without one.
[[nodiscard]] std::optional<std::int32_t> errorCodeOf(const ResultData& result);

/// A platform result's "ErrorMessage" as a log line may carry it: the server's text is outside input, so it is cut
/// to 200 bytes and control characters (line breaks included) become blanks. "none" when there is no message.
[[nodiscard]] std::string errorMessageForLog(const ResultData& result);

}  // namespace services::platformservice::calls

// The base of the catalogue's platform calls: a call's parameters, send-time values, sign values, reply check and
// request method all come from its catalogue row. The call owns its own arguments; the row is the catalogue's.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/catalogue/CallDescription.hpp"

namespace services::platformservice::catalogue {

class CatalogueNetworkCall : public calls::AbstractPlatformNetworkCall {
public:
    [[nodiscard]] std::string_view requestMethod() const override;
    [[nodiscard]] const CallDescription& description() const { return *description_; }
    /// An own argument as given; null when it was missing, and after destroy.
    [[nodiscard]] nlohmann::ordered_json argument(std::string_view name) const;
    /// Also drops the own arguments and the sign values.
    void destroy() override;

    /// Own arguments as JSON: a missing text, date or number is null; a whole number is an integer, so that a
    /// body carries 500, not 500.0.
    [[nodiscard]] static nlohmann::ordered_json text(const std::optional<std::string>& value);
    [[nodiscard]] static nlohmann::ordered_json number(double value);
    [[nodiscard]] static nlohmann::ordered_json date(std::optional<std::int64_t> msSince1970);

protected:
    /// Throws std::logic_error when the catalogue has no such row or the argument count differs from it.
    CatalogueNetworkCall(std::string_view methodPath, std::vector<nlohmann::ordered_json> arguments,
                         calls::CallCallback callback, bool useCachedData, bool preventDuplicateSends);

    /// Keeps the bag, then adds the row's send-time values.
    void setServiceParams(const calls::ServiceParamsPtr& params) override;
    [[nodiscard]] std::vector<std::string> signatureKeys(const nlohmann::ordered_json& result) const override;
    /// Adds values in order, read from the bag setServiceParams kept; a value without a source is skipped.
    void addValues(const std::vector<SendValue>& values, std::int64_t transactionId = 0);

private:
    CatalogueNetworkCall(const CallDescription& row, std::vector<nlohmann::ordered_json> arguments,
                         calls::CallCallback callback, bool useCachedData, bool preventDuplicateSends);

    const CallDescription* description_;
    std::vector<nlohmann::ordered_json> arguments_;
};

}  // namespace services::platformservice::catalogue

// "user/authenticate6x": the second-generation login with the first generation's token; GET.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/platformservice/platform7/AbstractPlatformNetworkCall.hpp"

namespace services::platformservice::platform7 {

class UserAuthenticate6xNetworkCall final : public AbstractPlatformNetworkCall {
public:
    static constexpr std::string_view METHOD = "user/authenticate6x";

    explicit UserAuthenticate6xNetworkCall(std::optional<std::string> moduleUrl, calls::CallCallback callback = {},
                                           bool useCachedData = true);

    [[nodiscard]] std::string_view requestMethod() const override { return "GET"; }

protected:
    /// Keeps the bag and sets "userAuthToken6x" from "userAuthToken" (empty when unset).
    void setServiceParams(const calls::ServiceParamsPtr& params) override;
    /// A JSON reply object whose "ErrorCode" is the reply's "Code" when it has one. No reply, an empty one or
    /// one that is no JSON object gives 1006; an object without "Code" keeps its "ErrorCode", else 0.
    [[nodiscard]] calls::ResultData processData(const std::optional<std::string>& reply) override;
};

}  // namespace services::platformservice::platform7

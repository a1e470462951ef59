// The result of "Misc/BatchExecute": its own fields and one platform result per item of an array Result.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "services/platformservice/calls/PlatformCallResult.hpp"

namespace services::platformservice::calls {

class BatchCallResult final : public PlatformCallResult {
public:
    explicit BatchCallResult(const nlohmann::ordered_json& record = nullptr);

    /// Also builds `results` from each item's "MethodResult" when Result is an array.
    void deserializeObject(const nlohmann::ordered_json& record) override;
    /// Destroys every item result first.
    void destroy() override;

    /// None when Result is not an array.
    std::optional<std::vector<std::shared_ptr<PlatformCallResult>>> results;
};

}  // namespace services::platformservice::calls

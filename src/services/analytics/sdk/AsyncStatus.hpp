// The state of an asynchronous SDK action: a closed enumeration (Started, Completed, Canceled, Exception, each 0).
// Its members live for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics::sdk {

class AsyncStatus : public EnumBase {
public:
    [[nodiscard]] static const AsyncStatus& Started();
    [[nodiscard]] static const AsyncStatus& Completed();
    [[nodiscard]] static const AsyncStatus& Canceled();
    [[nodiscard]] static const AsyncStatus& Exception();

protected:
    /// Only the enumeration's first use makes members; any other creation throws AnalyticsException.
    explicit AsyncStatus(std::string name, std::int32_t value = 0);

private:
    struct Members;
    static const Members& members();
    static inline EnumGate gate_{};
};

}  // namespace services::analytics::sdk

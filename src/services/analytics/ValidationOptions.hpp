// How the analytics SDK treats an event that breaks its limits: a closed enumeration, Silent (1) or
// RaiseErrors (2). Its members live for the whole run; callers hold copies or references.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/EnumBase.hpp"

namespace services::analytics {

class ValidationOptions : public sdk::EnumBase {
public:
    /// An invalid message is dropped with a log line.
    [[nodiscard]] static const ValidationOptions& Silent();
    /// An invalid message raises an error.
    [[nodiscard]] static const ValidationOptions& RaiseErrors();

protected:
    /// Only the enumeration's first use makes members; any other creation throws AnalyticsException.
    ValidationOptions(std::string name, std::int32_t value);

private:
    struct Members;
    static const Members& members();
    static inline sdk::EnumGate gate_{};
};

}  // namespace services::analytics

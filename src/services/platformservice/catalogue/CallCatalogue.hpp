// The call catalogue: one description per platform call, the only place that says what each call sends.
// The rows live for the whole process.
#pragma once

#include <string_view>
#include <vector>

#include "services/platformservice/catalogue/CallDescription.hpp"

namespace services::platformservice::catalogue {

struct CallCatalogue {
    /// Every row, in catalogue order.
    [[nodiscard]] static const std::vector<CallDescription>& rows();
    /// The row of a method path; throws std::logic_error for a path the catalogue lacks.
    [[nodiscard]] static const CallDescription& row(std::string_view methodPath);
};

}  // namespace services::platformservice::catalogue

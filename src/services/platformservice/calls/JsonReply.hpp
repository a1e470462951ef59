// The result of a call without the platform's wrapper: the parsed reply as it stands.
#pragma once

#include <nlohmann/json.hpp>

#include "services/platformservice/calls/BaseEntity.hpp"

namespace services::platformservice::calls {

class JsonReply final : public BaseEntity {
public:
    explicit JsonReply(nlohmann::ordered_json value) : value(std::move(value)) {}
    /// An object, array, number or text; the empty reply text is the string "".
    nlohmann::ordered_json value;
};

}  // namespace services::platformservice::calls

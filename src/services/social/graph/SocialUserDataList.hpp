// The friends calls' result: the records in reply order; shared with the callers, who may keep and extend it.
#pragma once

#include <memory>
#include <vector>

#include "services/social/graph/ISocialUserData.hpp"

namespace services::social::graph {

class SocialUserDataList final : public platformservice::calls::BaseEntity {
public:
    std::vector<std::shared_ptr<ISocialUserData>> users;
};

}  // namespace services::social::graph

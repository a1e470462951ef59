// The multi-provider sender of the device build: adds the offer-wall and the mobile web-analytics senders.
#pragma once

#include "services/analytics/AbstractMultipleProvidersSender.hpp"

namespace services::analytics {

class AirMultipleProvidersSender final : public AbstractMultipleProvidersSender {
public:
    using AbstractMultipleProvidersSender::AbstractMultipleProvidersSender;

protected:
    void init() override;
};

}  // namespace services::analytics

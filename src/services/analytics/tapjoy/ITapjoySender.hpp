// The offer-wall provider's sender as the multi-provider sender holds it: an event sender, nothing added.
#pragma once

#include "services/analytics/sdk/IEventSender.hpp"

namespace services::analytics::tapjoy {

class ITapjoySender : public sdk::IEventSender {};

}  // namespace services::analytics::tapjoy

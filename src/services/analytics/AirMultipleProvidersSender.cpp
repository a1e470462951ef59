/*
 * Adds an offer-wall and a mobile web-analytics sender to those the base makes, each only when its
 * configuration flag is on, and traces the outcome.
 */
#include "services/analytics/AirMultipleProvidersSender.hpp"

#include "platform/trace/Trace.hpp"
#include "services/analytics/gamobile/AirGAMobileSender.hpp"
#include "services/analytics/tapjoy/AirTapjoySender.hpp"

namespace services::analytics {

void AirMultipleProvidersSender::init() {
    AbstractMultipleProvidersSender::init();
    if (_conf->useTapjoy) {
        _tjSender = std::make_shared<tapjoy::AirTapjoySender>(runtime(), _conf);
        platform::trace::Trace::write("--- Tapjoy Sender created ---");
    }
    // Independent of the flag above: both, one or neither sender may be made.
    if (_conf->useGoogleAnalyticMobile) {
        _gamSender = std::make_shared<gamobile::AirGAMobileSender>(runtime(), _conf);
        platform::trace::Trace::write("--- GAM Sender created ---");
    } else {
        platform::trace::Trace::write("--- GAM Sender not created ---");
    }
}

}  // namespace services::analytics

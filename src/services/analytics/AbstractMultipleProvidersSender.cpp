/*
 * Fans each event or batch out to the enabled providers' senders and gives the caller a single
 * answer. initialize creates senders once according to the configuration, and dispatch refuses to
 * work before that. The answer comes from the TA sender when there is one; otherwise it is
 * COMPLETE, given at once. Pings are answered locally.
 */
#include "services/analytics/AbstractMultipleProvidersSender.hpp"

#include <stdexcept>

#include "platform/trace/Trace.hpp"
#include "services/analytics/ga/GoogleAnalyticEventSender.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/ta/TAEventSender.hpp"

namespace services::analytics {

AbstractMultipleProvidersSender::AbstractMultipleProvidersSender(platform::runtime::Runtime& runtime,
                                                                 std::shared_ptr<const AnalyticConfiguration> conf,
                                                                 std::string defaultServerUri)
    : _conf(std::move(conf)), _defaultTAServerUri(std::move(defaultServerUri)), runtime_(runtime) {
    // init and dispatch dereference the configuration without a test, so null is refused here.
    if (!_conf) throw std::invalid_argument("AbstractMultipleProvidersSender needs a configuration");
}

void AbstractMultipleProvidersSender::initialize() {
    if (initialized_) return;
    init();
    // Set last, so that if init throws, a later call tries again.
    initialized_ = true;
}

void AbstractMultipleProvidersSender::init() {
    if (_conf->useTelvoAnalytic) {
        const std::string server = _conf->taInfo ? _conf->taInfo->telvoServerUrl() : std::string();
        // The default address serves when there is no taInfo or its address is empty.
        _taSender = std::make_shared<ta::TAEventSender>(runtime_, server.empty() ? _defaultTAServerUri : server);
        platform::trace::Trace::write("--- TA Sender created ---");
    }
    if (_conf->useGoogleAnalytic) {
        _gaSender = std::make_shared<ga::GoogleAnalyticEventSender>(runtime_, _conf);
        platform::trace::Trace::write("--- GA Sender created ---");
    }
}

// Calls handover for each enabled provider whose sender exists. The others get an empty callback,
// so the caller hears once and not once per provider. An exception from one sender keeps the later
// ones from being called.
template <class Handover>
void AbstractMultipleProvidersSender::dispatch(Handover handover, const Callback& callback) {
    if (!initialized_) throw std::logic_error("AbstractMultipleProvidersSender used before initialize()");
    if (_conf->useTapjoy && _tjSender) handover(*_tjSender, Callback{});
    if (_conf->useGoogleAnalytic && _gaSender) handover(*_gaSender, Callback{});
    if (_conf->useGoogleAnalyticMobile && _gamSender) handover(*_gamSender, Callback{});
    if (_conf->useTelvoAnalytic && _taSender) {
        handover(*_taSender, callback);
    } else if (callback) {
        // With only Google Analytics enabled, for example, the caller gets COMPLETE during this
        // call, whatever becomes of that event.
        callback(std::string(COMPLETE));
    }
}

void AbstractMultipleProvidersSender::send(const sdk::EventMessage& eventMessage, Callback callback) {
    platform::trace::Trace::write("--- Multiple sender send() method invoked ---");
    // Checked before dispatch, so no provider gets an event that lacks its id or name.
    if (!eventMessage.eventId || !eventMessage.eventName) {
        throw sdk::EventCorruptedException("EventMessage must be not empty.", 0);
    }
    dispatch([&](sdk::IEventSender& sender, Callback answer) { sender.send(eventMessage, std::move(answer)); },
             callback);
}

void AbstractMultipleProvidersSender::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback) {
    platform::trace::Trace::write("--- Multiple sender sendBatch() method invoked ---");
    // Tests the batch as a whole; its events are not looked at one by one.
    if (eventMessageBatch.eventMessages.empty()) {
        throw sdk::EventCorruptedException("EventMessageBatch must be not empty.", 0);
    }
    dispatch(
        [&](sdk::IEventSender& sender, Callback answer) { sender.sendBatch(eventMessageBatch, std::move(answer)); },
        callback);
}

// Involves no sender, so it also works before initialize.
void AbstractMultipleProvidersSender::sendPing(Callback callback) {
    platform::trace::Trace::write("--- Multiple sender ping() method invoked ---");
    if (callback) callback(std::string(COMPLETE));
}

}  // namespace services::analytics

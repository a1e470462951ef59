#include "services/analytics/ga/VelGIFRequest.hpp"

#include <nlohmann/json.hpp>

#include "platform/trace/Trace.hpp"

namespace services::analytics::ga {

namespace webtracker = platform::ext::webtracker;

VelGIFRequest::VelGIFRequest(std::shared_ptr<webtracker::TrackerConfig> config,
                             std::shared_ptr<webtracker::TrackerDebug> debugConfig,
                             std::shared_ptr<webtracker::TrackerBuffer> buffer,
                             std::shared_ptr<webtracker::TrackerEnvironment> info,
                             std::shared_ptr<webtracker::IHitSink> sink)
    : HitRequest(std::move(config), std::move(debugConfig), std::move(buffer), std::move(info), std::move(sink)) {}

void VelGIFRequest::forward(std::string_view type, const webtracker::IHitSink::Parameters& parameters) {
    HitEvent event(type, parameters);
    dispatcher_.dispatchEvent(event);
}

void VelGIFRequest::onComplete(const webtracker::IHitSink::Parameters& parameters) {
    HitRequest::onComplete(parameters);
    forward(COMPLETE, parameters);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) values[name] = value;
    platform::trace::Trace::write("VelGIFRequest: hit " +
                                  values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void VelGIFRequest::onIoError(const webtracker::IHitSink::Parameters& parameters) {
    HitRequest::onIoError(parameters);
    forward(IO_ERROR, parameters);
}

void VelGIFRequest::onSecurityError(const webtracker::IHitSink::Parameters& parameters) {
    HitRequest::onSecurityError(parameters);
    forward(SECURITY_ERROR, parameters);
}

}  // namespace services::analytics::ga

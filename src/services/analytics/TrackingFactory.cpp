/*
 * Builds the game's analytics factory out of one shared configuration. The constructor turns the
 * configuration's taInfo into the base factory's arguments through three small helpers, then keeps
 * the configuration and the default server address. makeEventSender() uses both later to create
 * the sender.
 */
#include "services/analytics/TrackingFactory.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "services/analytics/AirMultipleProvidersSender.hpp"

namespace services::analytics {
namespace {

const TAInfo& taInfoOf(const std::shared_ptr<const AnalyticConfiguration>& conf) {
    // Runs while the base class arguments are evaluated, so a null configuration or a missing
    // taInfo throws before any part of the factory exists.
    if (!conf || !conf->taInfo) throw std::invalid_argument("TrackingFactory needs a configuration with taInfo");
    return *conf->taInfo;
}

std::optional<std::string> serverOf(const TAInfo& info) {
    // An empty address becomes none, so the base sees "no server" rather than a server with an
    // empty name.
    if (info.telvoServerUrl().empty()) return std::nullopt;
    return info.telvoServerUrl();
}

sdk::InputState inputStateOf(const TAInfo& info) {
    std::string name = info.inputState();
    // Matching ignores case: "Touch" becomes "touch" and gives Touch(), while "gamepad" falls
    // through to Undefined(). The unsigned char parameter matters because std::tolower is
    // undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "mouse") return sdk::InputState::Mouse();
    if (name == "touch") return sdk::InputState::Touch();
    if (name == "keyboard") return sdk::InputState::Keyboard();
    return sdk::InputState::Undefined();
}

}  // namespace

// The base arguments read conf, so it may be moved into _conf only afterwards; base classes are
// initialised before members, which guarantees this.
TrackingFactory::TrackingFactory(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf,
                                 std::optional<std::string> defaultServerUrl)
    : sdk::AirTrackingFactory(runtime, serverOf(taInfoOf(conf)), nullptr, taInfoOf(conf).sessionInfo(), nullptr,
                              inputStateOf(taInfoOf(conf)),
                              taInfoOf(conf).validationOptions() == ValidationOptions::RaiseErrors(), defaultServerUrl),
      _conf(std::move(conf)),
      defaultServerUrl_(defaultServerUrl.value_or("")) {}

// The base address is ignored; the sender gets the whole configuration and the default address
// instead. It is initialised before the caller receives it.
std::shared_ptr<sdk::IEventSender> TrackingFactory::makeEventSender(const std::string&) {
    auto sender = std::make_shared<AirMultipleProvidersSender>(runtime(), _conf, defaultServerUrl_);
    sender->initialize();
    return sender;
}

}  // namespace services::analytics

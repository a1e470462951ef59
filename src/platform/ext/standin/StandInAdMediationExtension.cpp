#include "platform/ext/standin/StandInAdMediationExtension.hpp"

#include "platform/runtime/Runtime.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<StandInClient> clientFor(runtime::Runtime& runtime, std::string standIn) {
    if (standIn == "local")
        return std::make_unique<StandInClient>(runtime, std::make_shared<AdMediationStandInService>(runtime.clock()),
                                               false);
    return std::make_unique<StandInClient>(runtime, std::string(AdMediationStandInService::NAME), std::move(standIn));
}

Json requestBody(std::string_view adType, const std::optional<std::string>& tag) {
    Json body = Json::object();
    body["adType"] = adType;
    body["tag"] = tag ? Json(*tag) : Json(nullptr);
    return body;
}

}  // namespace

StandInAdMediationExtension::StandInAdMediationExtension(runtime::Runtime& runtime, std::string standIn,
                                                         StandInAdOverlay::Pictures pictures)
    : runtime_(runtime),
      pictures_(std::move(pictures)),
      client_(clientFor(runtime, std::move(standIn))),
      delays_(runtime.timers()) {}

StandInAdMediationExtension::StandInAdMediationExtension(runtime::Runtime& runtime,
                                                         std::shared_ptr<AdMediationStandInService> service,
                                                         StandInAdOverlay::Pictures pictures)
    : runtime_(runtime),
      pictures_(std::move(pictures)),
      client_(std::make_unique<StandInClient>(runtime, std::move(service), false)),
      delays_(runtime.timers()) {}

StandInAdMediationExtension::~StandInAdMediationExtension() {
    // A delayed call that is running holds the token, so the flag, not the token's life, tells that we are gone.
    *alive_ = false;
    delays_.cancelAll();
    overlay_.reset();
}

void StandInAdMediationExtension::start(const std::string& /*publisherKey: a secret, not sent*/, int flags) {
    if (started_) return;
    started_ = true;
    autoFetch_ = (flags & kFlagDisableAutoFetch) == 0;
    Json body = Json::object();
    body["flags"] = flags;
    client_->call(std::string(AdMediationStandInService::START), std::move(body), [](const StandInResult&) {});
}

void StandInAdMediationExtension::fetch(Channel& channel, const std::optional<std::string>& tag) {
    const std::weak_ptr<bool> alive = alive_;
    client_->call(std::string(AdMediationStandInService::FETCH), requestBody(channel.adType_, tag),
                  [this, alive, &channel, tag](const StandInResult& result) {
                      if (const auto token = alive.lock(); token && *token) fetched(channel, tag, result);
                  });
}

void StandInAdMediationExtension::fetched(Channel& channel, const std::optional<std::string>& tag,
                                          const StandInResult& result) {
    const std::string key = tag.value_or(std::string());
    if (!result.ok) {
        // Unreachable or refused: nothing is ready for the tag.
        channel.ready_.erase(key);
        send(channel, Channel::FETCH_FAILED, tag);
        return;
    }
    const auto& outcome = result.body["outcome"].get_ref<const std::string&>();
    if (outcome == AdMediationStandInService::NO_FILL) {
        send(channel, Channel::FETCH_FAILED, tag);
        return;
    }
    if (outcome == AdMediationStandInService::ERROR) {
        if (send(channel, Channel::ON_ERROR, tag)) send(channel, Channel::FETCH_FAILED, tag);
        return;
    }
    delays_.call("fill." + std::to_string(nextDelay_++), result.body["delayMs"].get<double>(), alive_,
                 [this, &channel, tag, key] {
                     channel.ready_.insert(key);
                     if (send(channel, Channel::ON_LOADED, tag)) send(channel, Channel::IS_AVAILABLE, tag);
                 });
}

void StandInAdMediationExtension::show(Channel& channel, const std::optional<std::string>& tag) {
    const std::string key = tag.value_or(std::string());
    if (overlay_ || !channel.ready_.contains(key)) {
        later(channel, Channel::DID_FAIL, tag);
        return;
    }
    channel.ready_.erase(key);
    client_->call(std::string(AdMediationStandInService::SHOW), requestBody(channel.adType_, tag),
                  [](const StandInResult&) {});
    overlay_ = std::make_unique<StandInAdOverlay>(
        runtime_, pictures_, [this, &channel, tag] { send(channel, Channel::DID_CLICK, tag); },
        [this, &channel, tag] { hidden(channel, tag); });
    later(channel, Channel::DID_SHOW, tag);
}

void StandInAdMediationExtension::hidden(Channel& channel, const std::optional<std::string>& tag) {
    overlay_.reset();  // from its own closing callback, which allows it
    if (&channel == &incentivized_ && !send(channel, Channel::IS_COMPLETED, tag)) return;
    if (!send(channel, Channel::DID_HIDE, tag)) return;
    if (autoFetch_) fetch(channel, tag);
}

bool StandInAdMediationExtension::send(Channel& channel, std::string_view type, const std::optional<std::string>& tag) {
    const std::shared_ptr<bool> alive = alive_;
    ads::AdMediationEvent event(std::string(type), tag);
    channel.dispatchEvent(event);
    return *alive;
}

void StandInAdMediationExtension::later(Channel& channel, std::string_view type,
                                        const std::optional<std::string>& tag) {
    delays_.call("later." + std::to_string(nextDelay_++), 0, alive_,
                 [this, &channel, type = std::string(type), tag] { send(channel, type, tag); });
}

}  // namespace platform::ext::standin

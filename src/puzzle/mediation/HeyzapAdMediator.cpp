/*
 * Puts ad placements in front of a provider that is looked up in the application context, and
 * passes the provider's notifications on to the event bus under mediator event types. Construction
 * looks up the collaborators and subscribes to the provider; destruction unsubscribes. Requests go
 * through a shared readiness test, then ask the provider whether an ad is available for the
 * placement, which doubles as the provider's tag. Results of a shown ad come back separately,
 * through the subscribed listeners.
 */
#include "puzzle/mediation/HeyzapAdMediator.hpp"

#include <array>
#include <utility>

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/trace/Trace.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "services/ads/AdMediatorEvent.hpp"
#include "services/ads/IHeyzapProvider.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::mediation {

namespace {

using services::ads::AdMediatorEvent;
using services::ads::HeyzapAdEvent;
using services::ads::HeyzapConstants;

// Provider type on the left, bus type on the right. A provider type without a row here is traced
// but never reaches the bus.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRelayed = {{
    {HeyzapAdEvent::EVENT_DID_CLICK, AdMediatorEvent::EVENT_AD_CLICKED},
    {HeyzapAdEvent::EVENT_DID_FAIL, AdMediatorEvent::EVENT_AD_FAILED},
    {HeyzapAdEvent::EVENT_ON_LOADED, AdMediatorEvent::EVENT_READY},
    {HeyzapAdEvent::EVENT_IS_COMPLETED, AdMediatorEvent::EVENT_REWARD_CONFIRM},
    {HeyzapAdEvent::EVENT_DID_SHOW, AdMediatorEvent::EVENT_AD_STARTED},
    {HeyzapAdEvent::EVENT_DID_HIDE, AdMediatorEvent::EVENT_AD_STOPPED},
}};

void trace(std::string_view what) {
    std::string line = "--- Heyzap ";
    line += what;
    platform::trace::Trace::write(line);
}

// Null when there is no locator instance or it has no data manager, so callers test the result
// before using it.
std::shared_ptr<data::PlayerData> playerData() {
    auto* managers = locator::CommonManagers::instance();
    if (managers == nullptr || !managers->dataManager()) return nullptr;
    return managers->dataManager()->playerData();
}

}  // namespace

HeyzapAdMediator::HeyzapAdMediator(std::shared_ptr<core::IApplicationContext> context) {
    initialize(std::move(context));
}

HeyzapAdMediator::~HeyzapAdMediator() {
    destroy();
}

void HeyzapAdMediator::initialize(std::shared_ptr<core::IApplicationContext> context) {
    trace("initialize");
    context_ = context;
    if (context) {
        bus_ = context->getRealization<core::eventbus::IVelEventBus>();
        analytics_ = context->getRealization<services::analytics::IAnalyticManager>();
        provider_ = context->getRealization<services::ads::IHeyzapProvider>();
    }
    // Filled before the provider is looked at, so currentAdProvider() answers for these four
    // placements even when no provider exists.
    for (const auto placement : {INTERSTITIAL_AD, OPT_IN_AD, RESCUE_LIVES_AD, RESCUE_MOVES_AD})
        currentAdProvider_.insert_or_assign(std::string(placement), std::string(AD_PROVIDER_NAME));
    auto provider = provider_.lock();
    if (!provider) return;
    for (const auto type : HeyzapAdEvent::ALL_TYPES)
        listenerIds_.push_back(provider->addEventListener(
            type,
            [this](platform::events::Event& event) {
                // The listener captures a raw this, which is why destroy() has to remove it before
                // the object goes. Events of another class are ignored.
                if (const auto* ad = event.as<HeyzapAdEvent>()) handleEvent(*ad);
            },
            this));
}

void HeyzapAdMediator::destroy() {
    // The destructor calls this again after an explicit destroy(); the flag makes the second call
    // a no-op and also keeps ready() false from then on.
    if (destroyed_) return;
    destroyed_ = true;
    trace("destroy");
    // If the provider has already gone, there is nothing to unsubscribe from and the ids are
    // simply dropped.
    if (auto provider = provider_.lock())
        for (const auto id : listenerIds_) provider->removeEventListener(id);
    listenerIds_.clear();
}

bool HeyzapAdMediator::ready() const {
    return !destroyed_ && !provider_.expired() && !analytics_.expired() && !bus_.expired();
}

void HeyzapAdMediator::preload(int adType, std::string_view placement, std::string_view name) {
    if (!ready()) return;
    auto provider = provider_.lock();
    const std::string tag(placement);
    if (provider->isAvailable(adType, tag)) return;
    trace(name);
    provider->fetch(adType, tag);
}

// A miss starts a fetch but still answers false, so a later check can succeed once the ad has
// loaded.
bool HeyzapAdMediator::check(int adType, std::string_view placement) {
    if (!ready()) return false;
    auto provider = provider_.lock();
    const std::string tag(placement);
    const bool available = provider->isAvailable(adType, tag);
    if (!available) provider->fetch(adType, tag);
    return available;
}

void HeyzapAdMediator::preloadInterstitialAd() {
    preload(HeyzapConstants::AD_TYPE_INTERSTITIAL, INTERSTITIAL_AD, "preloadInterstitialAd");
}

void HeyzapAdMediator::preloadOptInAd() {
    preload(HeyzapConstants::AD_TYPE_INCENTIVIZED, OPT_IN_AD, "preloadOptInAd");
}

void HeyzapAdMediator::preloadRescueLivesAd() {
    preload(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_LIVES_AD, "preloadRescueLivesAd");
}

void HeyzapAdMediator::preloadRescueMovesAd() {
    preload(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_MOVES_AD, "preloadRescueMovesAd");
}

bool HeyzapAdMediator::checkInterstitialAdAvailability() {
    trace("checkInterstitialAdAvailability");
    const auto player = playerData();
    // Tested before check(), so a player who may not watch causes no fetch. The two rescue checks
    // have no such condition.
    if (!player || !player->canWatchInterstitialAd()) return false;
    return check(HeyzapConstants::AD_TYPE_INTERSTITIAL, INTERSTITIAL_AD);
}

bool HeyzapAdMediator::checkOptInAdAvailability() {
    trace("checkOptInAdAvailability");
    const auto player = playerData();
    if (!player || !player->canWatchOptInAd()) return false;
    return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, OPT_IN_AD);
}

bool HeyzapAdMediator::checkRescueLivesAdAvailability() {
    trace("checkRescueLivesAdAvailability");
    return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_LIVES_AD);
}

bool HeyzapAdMediator::checkRescueMovesAdAvailability() {
    trace("checkRescueMovesAdAvailability");
    return check(HeyzapConstants::AD_TYPE_INCENTIVIZED, RESCUE_MOVES_AD);
}

bool HeyzapAdMediator::showAd(std::string_view placement) {
    trace("showAd");
    if (!ready()) return false;
    // Every placement other than INTERSTITIAL_AD counts as incentivized, an unknown name included.
    const int adType =
        placement == INTERSTITIAL_AD ? HeyzapConstants::AD_TYPE_INTERSTITIAL : HeyzapConstants::AD_TYPE_INCENTIVIZED;
    auto provider = provider_.lock();
    const std::string tag(placement);
    if (!provider->isAvailable(adType, tag)) return false;
    // Reported only once an ad is known to be available. The "AdType" value is the placement, such
    // as "RescueMovesAd", not the numeric type.
    if (auto analytics = analytics_.lock())
        analytics->pageView("AdPlacementFilled", std::nullopt, -1,
                            services::analytics::IAnalyticManager::Payload{{"AdType", tag}});
    provider->show(adType, tag);
    return true;
}

// The trace is written before the readiness test, so a notification is logged even when it cannot
// be relayed. A relayed event keeps the original's bubbling, cancelable flag and tag;
// EVENT_DID_HIDE, for example, goes out as EVENT_AD_STOPPED.
void HeyzapAdMediator::handleEvent(const HeyzapAdEvent& event) {
    std::string line = "--- Heyzap Event. Type=";
    line += event.type();
    line += ", adType=";
    line += std::to_string(event.adType());
    line += ", tag=";
    line += event.tag().value_or("null");
    platform::trace::Trace::write(line);
    if (!ready()) return;
    for (const auto& [from, to] : kRelayed) {
        if (event.type() != from) continue;
        AdMediatorEvent relayed(std::string(to), event.bubbles(), event.cancelable(), event.tag());
        if (auto bus = bus_.lock()) bus->dispatchEvent(relayed);
        return;
    }
}

// "RescueLivesAd" gives "Heyzap mediation"; a placement not in the map gives an empty string.
std::string HeyzapAdMediator::currentAdProvider(std::string_view type) const {
    const auto found = currentAdProvider_.find(type);
    return found != currentAdProvider_.end() ? found->second : std::string();
}

}  // namespace puzzle::mediation

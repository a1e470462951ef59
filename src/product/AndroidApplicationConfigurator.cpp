/*
 * Turns the settings into the device build's start-up: initialize() fills the parameter map,
 * appends the service modules and makes the session record, and createGame() builds the game
 * around that record. The settings are fixed at construction; most absent ones leave their
 * parameter out of the map, and logAbsentSettings() reports them. initialize() must run before
 * createGame(), which otherwise hands the game a null session.
 */
#include "product/AndroidApplicationConfigurator.hpp"

#include <string>

#include "core/common/Logger.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidGame.hpp"
#include "product/DeviceProperties.hpp"
#include "product/EmbeddedPictures.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "puzzle/constants/Version.hpp"
#include "puzzle/game/GameParts.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "services/ads/AdsModuleHeyzap.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/AnalyticModule.hpp"
#include "services/crosspromo/CrossPromoModule.hpp"
#include "services/gameservices/GameServicesModule.hpp"
#include "services/platformservice/NetworkServiceModule.hpp"
#include "services/social/FacebookModule.hpp"

namespace product {

namespace {

/// Each setting and the service it switches on, for the line that says it stays off.
struct SettingUse {
    std::string_view key;
    // Worded to fit between "so " and " is off" in the log line.
    std::string_view service;
};
// Each row is checked by itself, so one service can be reported twice: with neither
// analytics.appId nor analytics.hostId set, two lines name the analytics session. The table only
// feeds the log; a row switches nothing.
constexpr SettingUse kSettingUses[] = {
    {"socialNetwork.appId", "the social network"},
    {"socialNetwork.standIn", "the social network's stand-in"},
    {"socialNetwork.graphUrl", "the social graph"},
    {"socialNetwork.openGraphNamespace", "saving open-graph actions"},
    {"ads.publisherKey", "the ad mediation"},
    {"ads.standIn", "the ad mediation's stand-in"},
    {"analytics.appId", "the analytics session"},
    {"analytics.hostId", "the analytics session"},
    {"analytics.serverUrl", "the maker's analytics server"},
    {"analytics.trackingId", "the mobile web analytics"},
    {"analytics.mobileStandIn", "the mobile web analytics"},
    {"crossPromotion.host", "the cross-promotion"},
    {"platformService.signingSalt", "signing of the platform service's calls"},
    {"platformService.url", "the platform service"},
    {"localNotifications.standIn", "the local notifications"},
    {"pushNotifications.appId", "the push notifications"},
    {"pushNotifications.projectNumber", "the push notifications"},
    {"pushNotifications.standIn", "the push notifications"},
    {"gameServices.standIn", "the game services"},
    {"gameServices.leaderboardEgg", "the egg leaderboard of the game services"},
    {"gameServices.leaderboardCaterpillar", "the caterpillar leaderboard of the game services"},
    {"gameServices.leaderboardChrysalis", "the chrysalis leaderboard of the game services"},
    {"gameServices.leaderboardSoliva", "the soliva leaderboard of the game services"},
    {"gameServices.leaderboardCombined", "the combined leaderboard of the game services"},
};

}  // namespace

AndroidApplicationConfigurator::AndroidApplicationConfigurator(core::app::preloader::PreloaderActions actions,
                                                               platform::runtime::Runtime& runtime, Settings settings)
    : BaseApplicationConfigurator(std::move(actions), runtime), settings_(std::move(settings)) {}

// Defined here because the header only forward-declares DeviceProperties, and destroying the
// unique_ptr needs the complete type.
AndroidApplicationConfigurator::~AndroidApplicationConfigurator() = default;

void AndroidApplicationConfigurator::initialize() {
    // The base goes first: parameters_ is dereferenced below without a null check.
    BaseApplicationConfigurator::initialize();
    loadingPictures_ = {embedded::loading_screen_logo_png(), embedded::loading_screen_bar_back_png(),
                        embedded::loading_screen_bar_png()};
    deviceProperties_ = std::make_unique<product::DeviceProperties>(productRuntime());
    writeUserId();
    logAbsentSettings();
    auto& params = *parameters_;
    // Writes only a setting that is present, so the map keeps an absent setting (no key) apart
    // from an empty one (an empty text).
    const auto put = [&params](std::string_view key, const std::optional<std::string>& value) {
        if (value) params[std::string(key)] = *value;
    };

    put(services::platformservice::NetworkServiceModule::PARAM_DEFAULT_PING_URL, settings_.platformDefaultPingUrl);
    put(puzzle::connected::MobileNetworkCommunicator::PARAM_PLATFORM_URL, settings_.platformServiceUrl);
    put(puzzle::connected::MobileNetworkCommunicator::PARAM_SIGNING_SALT, settings_.platformSigningSalt);
    // This key and the next bypass put(): the settings supply a default, so both are written in
    // every run.
    params[std::string(puzzle::connected::MobileNetworkCommunicator::PARAM_ORVENA_KEY)] =
        settings_.platformOrvenaKeyOrDefault();
    params[std::string(puzzle::connected::MobileNetworkCommunicator::PARAM_GAME_KEY)] =
        settings_.platformGameKeyOrDefault();
    // The graph the social stand-in reads, so that no graph call reaches the real social network.
    if (settings_.socialNetworkGraphUrl) {
        put(puzzle::connected::MobileNetworkCommunicator::PARAM_GRAPH_URL, settings_.socialNetworkGraphUrl);
    } else if (settings_.socialNetworkStandIn) {
        // Trailing slashes go first so that the join has a single one: a base ending in "//" still
        // gives the base + "/graph". The empty() test ends the loop when the text is nothing but
        // slashes.
        std::string standIn = *settings_.socialNetworkStandIn;
        while (!standIn.empty() && standIn.back() == '/') standIn.pop_back();
        params[std::string(puzzle::connected::MobileNetworkCommunicator::PARAM_GRAPH_URL)] = standIn + "/graph";
    }

    modules_.push_back(std::make_shared<services::social::FacebookModule>());
    put(services::social::FacebookModule::PARAM_APP_ID, settings_.socialNetworkAppId);
    params[std::string(services::social::FacebookModule::PARAM_API_VERSION)] = std::string(FACEBOOK_API_VERSION);

    modules_.push_back(std::make_shared<services::ads::AdsModuleHeyzap>());
    put(services::ads::AdsModuleHeyzap::PARAM_APP_ID, settings_.adsPublisherKey);

    modules_.push_back(std::make_shared<services::gameservices::GameServicesModule>());

    modules_.push_back(std::make_shared<services::analytics::AnalyticModule>());
    namespace analytic = services::analytics;
    // Made before the analytics configuration, which takes its sessionID, and kept for
    // createGame(), so that analytics and game share one session.
    session_ = std::make_shared<puzzle::locator::GameSession>(productRuntime().ids());
    analytic::SessionInfo session(puzzle::constants::Version::getAsString(), settings_.analyticsAppId.value_or(""),
                                  settings_.analyticsHostId.value_or(""), session_->sessionID);
    // Only the plain address is filled in, so analyticsServerUrl() works from this one; an absent
    // setting leaves both addresses empty and the result is "".
    analyticsServer_.TelvoServerUrl = settings_.analyticsServerUrl.value_or("");
    analytic::TAInfo taInfo(std::move(session), analyticsServer_.analyticsServerUrl(), std::nullopt,
                            analytic::Settings(1000, 1000, 5, analytic::ValidationOptions::RaiseErrors()));
    analytic::GAMInfo gamInfo(settings_.analyticsTrackingId.value_or(""));
    // Of the four providers only the mobile web analytics is on.
    params[std::string(analytic::AnalyticModule::PARAM_CONFIGURATION)] =
        std::shared_ptr<const analytic::AnalyticConfiguration>(std::make_shared<analytic::AnalyticConfiguration>(
            false, std::nullopt, false, std::nullopt, false, std::move(taInfo), true, std::move(gamInfo)));

    modules_.push_back(std::make_shared<services::crosspromo::CrossPromoModule>());
    // The module is registered either way; without a host it gets no manifest address. The
    // manifest path begins with a slash, hence the trimming of the host.
    if (settings_.crossPromotionHost) {
        std::string host = *settings_.crossPromotionHost;
        while (!host.empty() && host.back() == '/') host.pop_back();
        params[std::string(services::crosspromo::CrossPromoModule::PARAM_REMOTE_SERVER_URL)] =
            host + std::string(CROSS_PROMO_MANIFEST_PATH);
    }
}

// Gives the installation a lasting id. A non-empty text already held under USER_ID_KEY is kept; a
// missing value, an empty text or a value of another type is replaced. A StoreError is caught
// here, so start-up goes on without the record.
void AndroidApplicationConfigurator::writeUserId() {
    auto& runtime = productRuntime();
    // Drawn before the store is read, so ids() advances by one in every run, needed or not, and
    // later draws begin at the same place in a first and a repeated run.
    const std::string id = runtime.ids().next();
    std::shared_ptr<platform::store::SharedObject> store;
    try {
        store = runtime.sharedObjects().getLocal(SHARED_OBJECT_NAME, std::string(USER_ID_STORE_PATH));
    } catch (const platform::store::StoreError&) {
        return;  // no store: no record this time
    }
    if (!store) return;
    if (const auto* held = store->get(USER_ID_KEY)) {
        if (const auto* text = std::get_if<std::string>(held); text != nullptr && !text->empty()) return;
    }
    try {
        store->set(USER_ID_KEY, id);
        (void)store->flush();
    } catch (const platform::store::StoreError&) {
        platform::trace::Trace::write(std::string(SAVE_ERROR_LINE));
    }
}

void AndroidApplicationConfigurator::logAbsentSettings() const {
    for (const auto& use : kSettingUses)
        if (!settings_.value(use.key))
            core::common::Logger::log("Settings: " + std::string(use.key) + " is not set, so " +
                                      std::string(use.service) + " is off");
}

std::shared_ptr<core::app::IGame> AndroidApplicationConfigurator::createGame(
    const core::modules::ParametersPtr& params) {
    // A copy, since launch() returns a reference to the stored launch: parts made below stay out
    // of it, and a second call makes new ones.
    auto game_launch = launch();
    if (!game_launch.parts.board) game_launch.parts = puzzle::game::GameParts::make();
    auto game = std::make_shared<AndroidGame>(params, std::move(game_launch), session_);
    if (socialFixture_) game->useSocialFixture(*socialFixture_);
    // An absent id becomes an empty text. The account has to be in place before initialize(),
    // because installServices() builds the push manager from it.
    game->setPushAccount({.ONESIGNAL_APP_ID = settings_.pushNotificationsAppId.value_or(""),
                          .GCM_PROJECT_NUMBER = settings_.pushNotificationsProjectNumber.value_or("")});
    game->initialize();
    return game;
}

}  // namespace product

#include "FakeServices.hpp"

#include <optional>

#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/ext/standin/SocialNetworkStandInService.hpp"

namespace fake_services {

using platform::ext::standin::GameServicesStandInService;
using platform::ext::standin::PushNotificationStandInService;
using platform::ext::standin::SocialNetworkStandInService;

namespace {

using Json = nlohmann::ordered_json;

/// The fake's boards: the settings key each fills and its id.
struct FakeBoard {
    const char* key;
    const char* id;
    const char* name;
};
// The order here is the order of the boards in the game-services config. A new row reaches both
// that config and settings(), but not the platform fake's scores, which the constructor lists
// separately.
constexpr FakeBoard kBoards[] = {
    {"leaderboardEgg", "fake.board.egg", "Egg"},
    {"leaderboardCaterpillar", "fake.board.caterpillar", "Caterpillar"},
    {"leaderboardChrysalis", "fake.board.chrysalis", "Chrysalis"},
    {"leaderboardSoliva", "fake.board.soliva", "Soliva"},
    {"leaderboardCombined", "fake.board.combined", "Combined"},
};

GameServicesStandInService::Config gameServicesConfig() {
    GameServicesStandInService::Config config;
    for (const auto& board : kBoards) config.boards.push_back({board.id, board.name});
    return config;
}

// Shared by gameServicesRecord() and the observer set in onGameServicesChange(), so both give the
// same shape.
Json recordOf(const GameServicesStandInService& service) {
    return Json{{"requests", service.requestsJson()}, {"state", service.state()}};
}

}  // namespace

// Members are initialised in the header's declaration order: social_ must precede socialRoute_,
// and platform_ copies the salt before platformSalt_, declared last, moves it away.
Fakes::Fakes(const platform::time::IClock& clock, std::string platformSalt)
    : push_(std::make_shared<PushNotificationStandInService>(clock)),
      gameServices_(std::make_shared<GameServicesStandInService>(clock, gameServicesConfig())),
      social_(std::make_shared<SocialNetworkStandInService>(clock)),
      socialRoute_(social_),
      platform_(clock, kit::PlatformFake::Config{.salt = platformSalt}),
      mobileCollector_(clock),
      adMediation_(clock),
      platformSalt_(std::move(platformSalt)) {
    // The order matters: queuePushMessage() takes routes_.front() as the push route, and heard(),
    // gameServicesRecord() and onGameServicesChange() take routes_.back() as the game-services
    // route. A route appended after these two would break the latter three; the social route is a
    // member of its own.
    routes_.emplace_back(push_);
    routes_.emplace_back(gameServices_);
    // This callback and the login one below capture copies of the route and the service pointer
    // instead of `this`, so they do not depend on this object's address.
    graph_ = std::make_unique<kit::GraphFake>(
        kit::GraphFake::sample(), [route = socialRoute_, social = social_](std::string_view token) {
            return route.withService(
                [&](platform::ext::standin::StandInService&) { return social->acceptsAccessToken(token); });
        });
    // The stand-in's player signs in to the platform as the graph's player, so the friends boards hold its row;
    // the graph's playing friends have scores on the four stage boards.
    platform_.setLoginOf([route = socialRoute_, social = social_](const std::string& token) {
        const bool issued = route.withService(
            [&](platform::ext::standin::StandInService&) { return social->acceptsAccessToken(token); });
        return issued ? std::optional<std::string>(kit::GraphFake::sample().me.id) : std::nullopt;
    });
    const auto friends = kit::GraphFake::sample().friends;
    // The score runs on from board to board instead of starting over, and stays between 500 and
    // 9000: 9000, 7300, 5600, 3900, 2200, 500, then -1200 wraps to 6800.
    double score = 9000;
    for (const char* board : {"egg", "caterpillar", "chrysalis", "soliva"}) {
        for (const auto& user : friends) {
            platform_.putScore("soliva", board, user.id, score);
            score -= 1700;
            if (score < 500) score += 8000;
        }
    }
}

void Fakes::mountOn(kit::KitServer& server) const {
    for (const kit::StandInRoute& route : routes_) route.mountOn(server);
    socialRoute_.mountOn(server);
    graph_->mountOn(server);
    platform_.mountOn(server);
    collector_.mountOn(server);
    mobileCollector_.mountOn(server);
    adMediation_.mountOn(server);
    crossPromoHost_.mountOn(server);
}

// Another status is refused before the collector is touched, so a false return leaves nothing
// planned.
bool Fakes::declineEvent(const std::string& eventId, int status) {
    if (status != 400 && status != 500) return false;
    collector_.decline(eventId, status);
    return true;
}

// Fault names must match exactly; an unknown one plans nothing. The method name is passed on
// unchecked, so true only means that the fault name was known.
bool Fakes::planPlatformFault(const std::string& method, const std::string& fault, int times) {
    using Fault = kit::PlatformFake::ReplyFault;
    const std::pair<const char*, Fault> kinds[] = {{"wrong-sign", Fault::WrongSign},
                                                   {"missing-sign", Fault::MissingSign},
                                                   {"ts-zero", Fault::ZeroTs},
                                                   {"no-wrapper", Fault::NoWrapper}};
    for (const auto& [name, kind] : kinds)
        if (fault == name) {
            platform_.plan(method, kind, times);
            return true;
        }
    return false;
}

void Fakes::queuePushMessage(const std::string& text) {
    routes_.front().withService([&](platform::ext::standin::StandInService&) {
        PushNotificationStandInService::Message message;
        message.payload = text;
        message.title = "Soliva";
        push_->queueMessage(std::move(message));
    });
}

bool Fakes::planFault(kit::KitServer& server, const std::string& path, int status, int times) const {
    for (const auto endpoint : {kit::CollectorFake::kTrack, kit::CollectorFake::kBatch, kit::CollectorFake::kPing})
        if (path == collector_.pathOf(endpoint)) {
            server.plan(path, kit::Fault::withStatus(status), times);
            return true;
        }
    // The platform, graph, ad mediation and widget match by prefix, so paths below them count too;
    // the mobile collector's two paths and the manifest must match whole.
    if (path.starts_with(platform_.key()) || path.starts_with(kit::GraphFake::kKey) ||
        path == mobileCollector_.routeKey() || path == mobileCollector_.collectPath() ||
        path.starts_with(adMediation_.routeKey()) || path == kit::CrossPromoHostFake::manifestPath() ||
        path.starts_with(kit::CrossPromoHostFake::kWidgetPath)) {
        server.plan(path, kit::Fault::withStatus(status), times);
        return true;
    }
    // Pointers into routes_ stay valid because only the constructor adds to it.
    std::vector<const kit::StandInRoute*> all;
    for (const kit::StandInRoute& route : routes_) all.push_back(&route);
    all.push_back(&socialRoute_);
    for (const kit::StandInRoute* standIn : all) {
        const kit::StandInRoute& route = *standIn;
        const std::string key = route.key();
        if (!path.starts_with(key)) continue;
        const std::string op = path.substr(key.size());
        // What follows the key may be empty (the whole route) or one op:
        // "/gameServices/submitScore" leaves "submitScore" and is planned, while
        // "/gameServices/a/b" leaves "a/b" and is refused.
        if (op.find('/') != std::string::npos) return false;
        server.plan(path, kit::Fault::withStatus(status), times);
        return true;
    }
    return false;
}

void Fakes::heard(const kit::Recorded& request) const {
    const kit::StandInRoute& route = routes_.back();
    if (request.fault.empty() || !request.path.starts_with(route.key())) return;
    // Parsing without exceptions marks a malformed body as discarded. That, or valid JSON that is
    // no object, such as [1], is noted as {}, so the service is always handed an object.
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) body = Json::object();
    std::string op = request.path.substr(route.key().size());
    route.withService([&](platform::ext::standin::StandInService&) {
        gameServices_->noteFault(std::move(op), std::move(body), request.faultStatus, request.fault);
    });
}

Json Fakes::gameServicesRecord() const {
    return routes_.back().withService(
        [&](platform::ext::standin::StandInService&) { return recordOf(*gameServices_); });
}

void Fakes::onGameServicesChange(std::function<void(const Json&)> changed) const {
    routes_.back().withService([&](platform::ext::standin::StandInService&) {
        gameServices_->setObserver([changed = std::move(changed)](const GameServicesStandInService& service) {
            // An empty `changed` is accepted and makes the observer do nothing; calling it
            // unchecked would throw std::bad_function_call.
            if (changed) changed(recordOf(service));
        });
    });
}

Json Fakes::adMediationRecord() const {
    const auto requests = [](const std::vector<kit::AdMediationFake::Service::Request>& list) {
        // Starting from an array keeps an empty list as [] in the record; a default Json would be
        // written as null.
        Json out = Json::array();
        for (const auto& r : list) out.push_back({{"adType", r.adType}, {"tag", r.tag}});
        return out;
    };
    return Json{{"starts", adMediation_.starts()},
                {"fetches", requests(adMediation_.fetches())},
                {"shows", requests(adMediation_.shows())}};
}

// `origin` is joined directly with paths that begin with a slash, such as "/graph", so it should
// come without a trailing one. The salt is the one platform_ was built with, so that both sides
// sign alike.
Json Fakes::settings(const std::string& origin) const {
    Json gameServices = {{"standIn", origin}};
    // Adds one entry per board beside "standIn", for example "leaderboardEgg": "fake.board.egg".
    for (const auto& board : kBoards) gameServices[board.key] = board.id;
    return Json{
        {"localNotifications", {{"standIn", "local"}}},
        {"pushNotifications",
         {{"standIn", origin},
          {"appId", "1:123456789012:android:5ee1fa4e0f1cbd27"},
          {"projectNumber", "123456789012"}}},
        {"gameServices", std::move(gameServices)},
        {"ads", {{"publisherKey", "0123456789abcdef0123456789abcdef"}, {"standIn", origin}}},
        {"socialNetwork",
         {{"appId", "fake-social-app"},
          {"standIn", origin},
          {"graphUrl", origin + "/graph"},
          {"openGraphNamespace", "soliva-fake"}}},
        {"platformService",
         {{"url", origin},
          {"defaultPingUrl", origin + "/ping"},
          {"signingSalt", platformSalt_},
          {"orvenaKey", "Soliva"},
          {"gameKey", "soliva"}}},
        {"analytics",
         {{"serverUrl", origin + collector_.basePath()},
          {"defaultServerUrl", origin + collector_.basePath()},
          {"mobileStandIn", origin}}},
        {"crossPromotion", {{"host", origin}}},
    };
}

}  // namespace fake_services

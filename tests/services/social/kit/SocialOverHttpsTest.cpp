// The social login and the platform login over the real curl transport against the kit: the stand-in's login
// issues the token, the fake graph and the platform fake take it, and under each of the kit's faults every call
// answers its caller once, on a later turn, in its usual shape; no log line holds a token.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FakeServices.hpp"
#include "platform/events/Event.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/standin/SocialNetworkStandInService.hpp"
#include "platform/ext/standin/StandInSocialNetworkExtension.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/net/UrlLoader.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/catalogue/GameLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"
#include "services/social/clusters/RequestCluster.hpp"
#include "services/social/clusters/UserCluster.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "services/social/graph/SocialUserDataList.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Steady = std::chrono::steady_clock;
using platform::ext::ISocialNetworkExtension;
using platform::ext::SocialNetworkExtensionEvent;
using platform::ext::standin::SocialNetworkStandInService;
using platform::ext::standin::StandInOverlay;
using platform::ext::standin::StandInSocialNetworkExtension;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceErrorCodes;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using services::platformservice::service::BaseNetworkService;
namespace catalogue = services::platformservice::catalogue;

// The same salt goes into the client's bag and into the platform fake's configuration. The two
// must agree, since both sides use it for the signing of requests.
constexpr const char* kSalt = "TestSalt0123456789";
// The transport limit for faults that end by running out of time. With the roomy limit each of
// those cases would take about three seconds instead of 0.3; the other faults get the roomy one,
// so that a slow machine does not turn them into timeouts.
constexpr long kShortTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;

/// One runtime (manual clock, the real transport trusting the kit) with the social stand-in and a platform
/// service on it.
class World {
public:
    World(kit::KitServer& server, long timeoutMs) : server_(server), loop_(server, timeoutMs), timeoutMs_(timeoutMs) {
        loop_.runtime.stage().setSize(480, 762);
        // The login goes to the server's root address and the profile to /graph on the same
        // server, so one kit server plays both services.
        social_ = std::make_shared<StandInSocialNetworkExtension>(
            loop_.runtime, server.origin(), StandInSocialNetworkExtension::Options{.graphUrl = server.url("/graph")});
        for (const auto type : {ISocialNetworkExtension::LOGGED_IN, ISocialNetworkExtension::LOGIN_FAILED,
                                ISocialNetworkExtension::RAW_RESPONSE, ISocialNetworkExtension::REQUEST_FAILED,
                                ISocialNetworkExtension::LOGGED_OUT})
            social_->addEventListener(type, [this](platform::events::Event& e) {
                // The cast is unchecked: a type added to the list above must also be dispatched as
                // a SocialNetworkExtensionEvent.
                heard_.emplace_back(e.type(), static_cast<SocialNetworkExtensionEvent&>(e).data());
            });
        params_ = std::make_shared<ServiceParams>(&loop_.runtime);
        params_->setData(ServiceParams::ORVENA_COMMON_SERVICE,
                         server.origin() + "/service/6.27/Service.Api/OrvenaCommon.svc");
        params_->setData(ServiceParams::ORVENA_KEY, "Soliva");
        params_->setData(ServiceParams::GAME_KEY, "soliva");
        params_->setData(ServiceParams::MD_5_SIGN, kSalt);
        service_ = std::make_shared<BaseNetworkService>(server.origin() + "/ping");
        // The factory holds its own shared pointer and returns the same extension at each lookup,
        // so the overlay, the profile calls and whatever asks the runtime share one session.
        loop_.runtime.extensions().setSocialNetwork(
            [social = social_](platform::runtime::Runtime&) -> std::shared_ptr<ISocialNetworkExtension> {
                return social;
            });
        // Repeats the address given to the extension's options, because the clusters are built
        // from the bag and do not see those options. Both must name the same graph fake.
        params_->setData("graphUrl", server.url("/graph"));
        params_->setData("fbApiVersion", "v2.5");
        params_->setData(ServiceParams::LOGIN, "10001");
    }
    // The service is stopped first, while the runtime still exists. The factory owns a copy of the
    // extension pointer, so it has to be cleared before the reset; otherwise the extension would
    // live on inside the runtime it refers to.
    ~World() {
        service_->destroy();
        loop_.runtime.extensions().setSocialNetwork({});
        social_.reset();
    }
    // Copies are ruled out because the listener registered in the constructor holds this object's
    // address.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs one client frame per turn of the wait, until the condition holds or the limit is
    // reached. The limit is real time, as the transport is real, although the runtime's clock is
    // manual. A condition that never holds turns the call into a fixed wait, which is how second
    // answers are watched for.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds real) {
        return server_.waitFor(done, Steady::now() + real, [&] { loop_.frame(); });
    }
    /// The social login through the stand-in's overlay; the token it issued.
    std::string socialLogin() {
        social_->authenticate("public_profile,user_friends");
        const auto overlays = social_->overlays();
        // Without an overlay there is nothing to accept, and the empty string returned here is
        // reported by the caller's check on the token.
        if (overlays.empty()) return {};
        overlays.back()->press(StandInOverlay::ACCEPT);
        // Whichever of the five subscribed notifications comes first ends the wait, so a refused
        // login does not use up the three seconds. The list is then emptied for the next call.
        pumpUntil([&] { return !heard_.empty(); }, 3s);
        heard_.clear();
        return social_->accessToken();
    }
    /// The platform service started (no watch) with the social token in the bag, as the manager writes it.
    bool startPlatform(const std::string& socialToken) {
        // Must follow socialLogin, whose token it stores, and precede the platform calls. The
        // result is false both when the start event reports a false state and when no event comes
        // within five seconds.
        params_->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
        params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, socialToken);
        bool initiated = false;
        bool ok = false;
        service_->addEventListener(
            services::platformservice::service::NetworkManagerEvent::NETWORK_MANAGER_INITIATED,
            [&](platform::events::Event& e) {
                initiated = true;
                if (const auto* sent = e.as<services::platformservice::service::NetworkManagerEvent>())
                    ok = sent->data.value("state", false);
            });
        service_->initialize(true, 120, params_, false, 0);
        pumpUntil([&] { return initiated; }, 5s);
        return ok;
    }

    /// One platform login: how many answers, the code of the last, whether one came inside the call.
    struct Answered {
        // The initial values mean that nothing came: no calls and code -1. The code also stays -1
        // when the answer is not a PlatformCallResult, so calls has to be read together with it.
        int calls = 0;
        int code = -1;
        bool inside = false;
        Json result;
    };
    Answered platformLogin() {
        Answered out;
        auto call = std::make_shared<catalogue::UserAuthenticateNetworkCall>(
            "", std::nullopt, std::nullopt, [&out](const ResultData& result) {
                ++out.calls;
                if (const auto* r = dynamic_cast<const PlatformCallResult*>(result.get())) {
                    out.code = r->ErrorCode;
                    if (r->Result) out.result = *r->Result;
                }
            });
        service_->executeCall(std::move(call));
        // Read before the first frame runs, so a count above zero can only come from an answer
        // given within executeCall itself.
        out.inside = out.calls > 0;
        // One second more than the transport's own limit, so that a request which ends by timeout
        // still delivers its answer inside the wait.
        pumpUntil([&] { return out.calls > 0; }, std::chrono::milliseconds(timeoutMs_) + 1s);
        pumpUntil([] { return false; }, 40ms);  // a second answer would come now
        return out;
    }
    ServiceParams& params() { return *params_; }
    /// A save on the egg board: its error code, -1 without an answer.
    int saveEgg(double value) {
        std::optional<int> code;
        service_->executeCall(std::make_shared<catalogue::GameLeaderboardSaveNetworkCall>(
            "soliva", "egg", value, false, [&code](const ResultData& result) {
                const auto* r = dynamic_cast<const PlatformCallResult*>(result.get());
                // A result of another type also gives -1, so the caller cannot tell it from a
                // missing answer; for the tests both are failures.
                code = r != nullptr ? r->ErrorCode : -1;
            }));
        pumpUntil([&] { return code.has_value(); }, std::chrono::milliseconds(timeoutMs_) + 1s);
        return code.value_or(-1);
    }
    /// The egg board's all-time page of those logins: its rows, or null when it failed.
    Json eggPage(const std::string& logins) {
        std::optional<Json> rows;
        service_->executeCall(std::make_shared<catalogue::GameLeaderboardGetPageNetworkCall>(
            "soliva", "egg", "all", 30, 0, 0, logins, [&rows](const ResultData& result) {
                const auto* r = dynamic_cast<const PlatformCallResult*>(result.get());
                // Null stands for an error code, for an answer without Result and, through the
                // default at the end, for no answer in time. An empty board would still be an
                // array, which is why the caller tests for one.
                rows = r != nullptr && r->ErrorCode == 0 && r->Result ? *r->Result : Json();
            }));
        pumpUntil([&] { return rows.has_value(); }, std::chrono::milliseconds(timeoutMs_) + 1s);
        return rows.value_or(Json());
    }
    /// requestMe: the notification types it gave.
    std::vector<std::string> profile() {
        // Emptied at the start and not at the end, so that heard() still gives a test the data
        // behind the types returned here.
        heard_.clear();
        social_->requestMe();
        std::vector<std::string> types;
        const bool inside = !heard_.empty();
        pumpUntil([&] { return !heard_.empty(); }, std::chrono::milliseconds(timeoutMs_) + 1s);
        // Further notifications join the list in this time: an unwanted repeat shows up as a
        // longer list, and a logout that follows a failure is caught as well.
        pumpUntil([] { return false; }, 40ms);
        for (const auto& [type, data] : heard_) types.push_back(type);
        // The marker makes the list differ from what the tests expect, so an answer that came too
        // early fails the same comparison without a separate flag.
        if (inside) types.insert(types.begin(), "inside the call");
        return types;
    }
    /// One cluster call: its results, and whether one came inside the call.
    std::pair<std::vector<ResultData>, bool> graphCall(
        const std::function<void(services::social::clusters::UserCluster&, services::social::clusters::RequestCluster&,
                                 const services::platformservice::calls::CallCallback&)>& run) {
        // The clusters are built for this one call on the shared bag. They and the result list
        // live until the return, so an answer that arrives during the two waits finds them in
        // place.
        services::social::clusters::UserCluster users(nullptr, params_);
        services::social::clusters::RequestCluster requests(params_);
        std::vector<ResultData> results;
        run(users, requests, [&results](const ResultData& result) { results.push_back(result); });
        const bool inside = !results.empty();
        pumpUntil([&] { return !results.empty(); }, std::chrono::milliseconds(timeoutMs_) + 1s);
        pumpUntil([] { return false; }, 20ms);
        return {results, inside};
    }
    /// A GET through the runtime's transport: the body, or none when the load failed.
    std::optional<std::string> fetch(const std::string& url) {
        platform::net::UrlLoader loader(loop_.runtime.http());
        // Pictures are fetched through here, so the body must arrive as raw bytes and not be
        // treated as text.
        loader.dataFormat = platform::net::UrlLoaderDataFormat::Binary;
        // Three states: empty while neither event has come, true after COMPLETE, false after an
        // error. When the three seconds run out it is still empty, and that counts as a failed
        // load.
        std::optional<bool> ok;
        loader.addEventListener(platform::events::Event::COMPLETE, [&](platform::events::Event&) { ok = true; });
        loader.addEventListener(platform::net::ErrorEvent::IO_ERROR, [&](platform::events::Event&) { ok = false; });
        loader.load(platform::net::UrlRequest{.url = url});
        pumpUntil([&] { return ok.has_value(); }, 3s);
        if (!ok.value_or(false)) return std::nullopt;
        return loader.data;
    }
    [[nodiscard]] const std::vector<std::pair<std::string, SocialNetworkExtensionEvent::Data>>& heard() const {
        return heard_;
    }

private:
    kit::KitServer& server_;
    // Declared before the extension, the bag and the service, which are built on its runtime.
    // Members are destroyed in reverse order, so the runtime outlives them.
    kit::LoopbackRuntime loop_;
    long timeoutMs_;
    std::shared_ptr<StandInSocialNetworkExtension> social_;
    std::vector<std::pair<std::string, SocialNetworkExtensionEvent::Data>> heard_;
    ServiceParamsPtr params_;
    std::shared_ptr<BaseNetworkService> service_;
};

// The server is shared by the whole suite, while the fakes are members and therefore new for each
// test; expired tokens, deleted requests and known logins do not carry over. A test hands its
// tokens to secret, and the teardown then searches the trace of the whole test for them.
class SocialOverHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(server_ != nullptr && server_->ok());
        route_.mountOn(*server_);
        graph_.mountOn(*server_);
        platform_.mountOn(*server_);
    }
    void TearDown() override {
        for (const auto& line : traces_.lines())
            for (const auto& token : tokens_) EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    /// Remembers a token that no log line may hold.
    std::string secret(std::string token) {
        // An empty token must be noticed here, because searching for an empty string succeeds at
        // position 0 and would make the teardown blame each traced line.
        EXPECT_FALSE(token.empty());
        tokens_.push_back(token);
        return token;
    }

    static kit::KitServer* server_;
    platform::trace::TraceCapture traces_;
    std::vector<std::string> tokens_;
    platform::time::SystemClock clock_;
    platform::time::ManualClock platformClock_;
    // Members are initialised in the order they are declared, so the service has to stand above
    // the route that is built from it.
    std::shared_ptr<SocialNetworkStandInService> service_ = std::make_shared<SocialNetworkStandInService>(clock_);
    kit::StandInRoute route_{service_};
    kit::GraphFake graph_{kit::GraphFake::sample(), [this](std::string_view token) {
                              return route_.withService([&](platform::ext::standin::StandInService&) {
                                  return service_->acceptsAccessToken(token);
                              });
                          }};
    kit::PlatformFake platform_{platformClock_, kit::PlatformFake::Config{.salt = kSalt}};
};
kit::KitServer* SocialOverHttps::server_ = nullptr;

/// The kit's faults with the failure each caller must see.
struct FaultCase {
    kit::ClientFault fault;
    int platformCode;
};

// Pairs each fault with the code the platform login must report for it. The graph tests use the
// same list but read only the fault, as their calls answer in other shapes.
std::vector<FaultCase> faultCases() {
    using Kind = kit::Fault::Kind;
    std::vector<FaultCase> out;
    // Taken by value, since the oversized cases are enlarged here, to 1,048,576 + 65,536 =
    // 1,114,112 bytes.
    for (kit::ClientFault c : kit::clientFaults(1500ms)) {
        // Past both caps (the graph's 1 MiB and the platform's).
        if (c.fault.kind == Kind::OversizedDeclared || c.fault.kind == Kind::OversizedChunked)
            c.fault.bytes = (std::size_t{1} << 20) + 64 * 1024;
        // Stays in force for the kinds not named below, the oversized bodies among them: for the
        // caller, these count as a failed transfer.
        int code = ServiceErrorCodes::IO_ERROR;
        switch (c.fault.kind) {
            case Kind::Status:
                code = ServiceErrorCodes::DEFAULT_ERROR;
                break;
            // These three bodies cannot be read as JSON and give BAD_RESULT. An empty body and
            // readable JSON of the wrong kind, further down, give the default error instead, like
            // a bad status.
            case Kind::HtmlPage:
            case Kind::RandomBytes:
            case Kind::TruncatedJson:
                code = ServiceErrorCodes::BAD_RESULT;
                break;
            case Kind::EmptyBody:
            case Kind::WrongJson:
                code = ServiceErrorCodes::DEFAULT_ERROR;
                break;
            default:
                break;
        }
        out.push_back({c, code});
    }
    return out;
}

TEST_F(SocialOverHttps, ThePlatformLoginTakesTheIssuedTokenAndAnswersOnceUnderEachFault) {
    const std::string path = platform_.pathOf("User/Authenticate");
    // A fresh service for each case: a held login answers from the service's cache.
    const auto login = [&](long timeoutMs, const std::optional<kit::Fault>& fault, bool down = false) {
        World world(*server_, timeoutMs);
        const std::string token = secret(world.socialLogin());
        // Teaches the platform fake which player the new token belongs to. Each world logs in anew
        // and gets its own token, so this has to be repeated in each case before the platform
        // login.
        platform_.setLogin(token, "10001");
        EXPECT_TRUE(world.startPlatform(token));
        // The fault is planned only now, after the social login and the start of the service, so
        // that it hits the login request and nothing that leads up to it.
        server_->clearPlan(path);
        if (fault) server_->plan(path, *fault);
        if (down) server_->takeDown();
        auto answered = world.platformLogin();
        // The server is shared, so it must be up again before a later login or another test needs
        // it.
        if (down) server_->bringUp();
        server_->clearPlan(path);
        return answered;
    };
    // The undisturbed login comes first: if this one fails, the codes seen under the faults say
    // nothing about the faults.
    const auto held = login(kRoomyTimeoutMs, std::nullopt);
    EXPECT_EQ(held.calls, 1);
    EXPECT_FALSE(held.inside);
    // Has to be fatal, because the next line reads AuthToken from the result, and a failed login
    // has none.
    ASSERT_EQ(held.code, ServiceErrorCodes::SUCCESS);
    secret(held.result["AuthToken"].get<std::string>());

    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.fault.name);
        const auto answered = login(c.fault.endsByTimeOut ? kShortTimeoutMs : kRoomyTimeoutMs, c.fault.fault);
        EXPECT_EQ(answered.calls, 1);
        EXPECT_FALSE(answered.inside);
        EXPECT_EQ(answered.code, c.platformCode);
    }
    const auto down = login(kRoomyTimeoutMs, std::nullopt, true);
    EXPECT_EQ(down.calls, 1);
    // The exact code is left open here, unlike in the table; the caller only has to get one answer
    // that is not a success.
    EXPECT_NE(down.code, ServiceErrorCodes::SUCCESS);
}

TEST_F(SocialOverHttps, TheProfileAnswersOnceUnderEachGraphFaultAndAnExpiredToken) {
    // The transport limit is fixed when a world is built, so two are needed: quick for the faults
    // that end by timeout, roomy for the rest.
    World roomy(*server_, kRoomyTimeoutMs);
    World quick(*server_, kShortTimeoutMs);
    secret(roomy.socialLogin());
    secret(quick.socialLogin());
    const std::vector<std::string> ok = {std::string(ISocialNetworkExtension::RAW_RESPONSE)};
    const std::vector<std::string> failed = {std::string(ISocialNetworkExtension::REQUEST_FAILED)};
    EXPECT_EQ(roomy.profile(), ok);
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.fault.name);
        server_->clearPlan("/graph/me");
        server_->plan("/graph/me", c.fault.fault);
        EXPECT_EQ((c.fault.endsByTimeOut ? quick : roomy).profile(), failed);
    }
    server_->clearPlan("/graph/me");
    EXPECT_EQ(roomy.profile(), ok) << "the faults are over";

    // The expiry costs one graph request. The extension must report the failed request first and
    // the logout after it, and the list comparison checks that order.
    graph_.expireTokens(1);
    EXPECT_EQ(roomy.profile(), (std::vector<std::string>{std::string(ISocialNetworkExtension::REQUEST_FAILED),
                                                         std::string(ISocialNetworkExtension::LOGGED_OUT)}));
    // The first entry is the failed request, and it must carry the graph's own message rather than
    // a general text.
    EXPECT_EQ(roomy.heard().front().second.errorMessage, kit::GraphFake::kExpiredMessage);
}

/// A result as a short text: "user <id>", "users <n>", "none", "json <ErrorCode or id>".
std::string shapeOf(const ResultData& result) {
    using services::social::graph::SocialUserData;
    using services::social::graph::SocialUserDataList;
    // Has to be asked first: each cast below gives null for a null result, so it would otherwise
    // end up as "other".
    if (!result) return "none";
    if (const auto* user = dynamic_cast<const SocialUserData*>(result.get()))
        return "user " + user->id().value_or("none");
    if (const auto* list = dynamic_cast<const SocialUserDataList*>(result.get()))
        return "users " + std::to_string(list->users.size());
    if (const auto* reply = dynamic_cast<const services::platformservice::calls::JsonReply*>(result.get())) {
        const Json& v = reply->value;
        // The error code wins over the other fields. A reply with id "1000_10001" becomes "json
        // 1000_10001", and one with a single entry under data becomes "json list 1".
        if (v.is_object() && v.contains("ErrorCode")) return "json " + v["ErrorCode"].dump();
        if (v.is_object() && v.contains("id") && v["id"].is_string()) return "json " + v["id"].get<std::string>();
        if (v.is_object() && v.contains("data") && v["data"].is_array())
            return "json list " + std::to_string(v["data"].size());
        return "json";
    }
    // Written in the same form as a JSON reply with that code, so the table of expectations does
    // not depend on which of the two types a call uses.
    if (const auto* platform = dynamic_cast<const PlatformCallResult*>(result.get()))
        return "json " + std::to_string(platform->ErrorCode);
    return "other";
}

TEST_F(SocialOverHttps, EveryGraphCallAnswersOnceInItsShapeUnderEachFault) {
    using services::platformservice::calls::CallCallback;
    using services::social::clusters::RequestCluster;
    using services::social::clusters::UserCluster;
    const std::string request = "1000_10001";  // the sample's incoming request
    // Both clusters are passed to each row so that one loop can serve them all. The failure shapes
    // differ by call: the profile gives a user without an id, friends with the player still hold
    // the player, and the lookups by id give an empty list, where plain friends give none. The
    // delete row stands last, because the list and read rows need the request to be still there.
    const struct {
        const char* name;
        std::function<void(UserCluster&, RequestCluster&, const CallCallback&)> run;
        std::string held;
        std::string failed;
        /// After a 200 whose body is readable but empty or of the wrong kind, and after one that is not
        /// readable; empty: `failed`.
        std::string readable200 = {};
        std::string unreadable200 = {};
    } calls[] = {
        {"profile",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) { u.callGetUserInfoNetworkCall("10001", cb); },
         "user 10001", "user none"},
        {"friends",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) {
             u.callGetAppFriends("10001", cb, false, 100, 0);
         },
         "users 3", "none"},
        {"friends with the player",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) { u.callGetAppFriends("me", cb, true, 100, 0); },
         "users 4", "users 1"},
        {"invitable friends",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) {
             u.callGetInvitableFriends("10001", cb, 5000, 0);
         },
         "users 2", "none"},
        {"users by id",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) {
             u.callGetUsersInfoNetworkCall({"10002", "10003"}, cb);
         },
         "users 2", "users 0"},
        {"pictures",
         [](UserCluster& u, RequestCluster&, const CallCallback& cb) {
             u.callGetUsersPictureNetworkCall({"10002"}, cb);
         },
         "users 1", "users 0"},
        {"request list", [](UserCluster&, RequestCluster& r, const CallCallback& cb) { r.callAppRequestsList(cb); },
         "json list 1", "json 1006", "json"},
        {"request read",
         [&](UserCluster&, RequestCluster& r, const CallCallback& cb) { r.callAppGetRequest(request, cb); },
         "json " + request, "json 1006", "json"},
        {"request delete",
         [&](UserCluster&, RequestCluster& r, const CallCallback& cb) { r.callAppRequestDelete(request, cb); },
         "json 0", "json 1006", "json 0", "json 0"},
    };
    World roomy(*server_, kRoomyTimeoutMs);
    World quick(*server_, kShortTimeoutMs);
    secret(roomy.socialLogin());
    secret(quick.socialLogin());
    // Faults are planned under this one key and not under a path, so the loop need not know which
    // address a row calls.
    const std::string key(kit::GraphFake::kKey);
    using Kind = kit::Fault::Kind;
    // Picks the expected text. For the request list an empty body gives "json" from readable200,
    // but an HTML page gives "json 1006", since its unreadable200 is empty and the plain failure
    // applies. The delete row has "json 0" in both, so a 200 counts as deleted whatever its body.
    const auto expected = [](const auto& call, Kind kind) {
        if (!call.readable200.empty() && (kind == Kind::EmptyBody || kind == Kind::WrongJson)) return call.readable200;
        if (!call.unreadable200.empty() &&
            (kind == Kind::HtmlPage || kind == Kind::TruncatedJson || kind == Kind::RandomBytes))
            return call.unreadable200;
        return call.failed;
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        for (const FaultCase& c : faultCases()) {
            SCOPED_TRACE(c.fault.name);
            server_->clearPlan(key);
            server_->plan(key, c.fault.fault);
            const auto [results, inside] = (c.fault.endsByTimeOut ? quick : roomy).graphCall(call.run);
            server_->clearPlan(key);
            EXPECT_FALSE(inside);
            // Fatal, since the first result is read next; it also catches a second answer to the
            // same call.
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(shapeOf(results[0]), expected(call, c.fault.fault.kind));
        }
        // One expiry is spent by the very next call, which must fail. The healthy call after it
        // then shows that neither the faults nor the expiry left anything behind in the client.
        graph_.expireTokens(1);
        {
            SCOPED_TRACE("an expired token");
            const auto [results, inside] = roomy.graphCall(call.run);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(shapeOf(results[0]), call.failed);
        }
        const auto [results, inside] = roomy.graphCall(call.run);
        EXPECT_FALSE(inside);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(shapeOf(results[0]), call.held);
    }
    // The delete ran under each fault as well, yet the fake lists it once: only the healthy call
    // at the end of the row removed the request.
    EXPECT_EQ(graph_.deletedRequests(), std::vector<std::string>{request});
}

TEST_F(SocialOverHttps, TheFriendsPictureAddressesServePicturesOverTheLoopback) {
    using services::social::graph::SocialUserDataList;
    World world(*server_, kRoomyTimeoutMs);
    secret(world.socialLogin());
    const auto [results, inside] = world.graphCall(
        [](auto& users, auto&, const auto& cb) { users.callGetAppFriends("10001", cb, false, 100, 0); });
    ASSERT_EQ(results.size(), 1u);
    const auto* list = dynamic_cast<const SocialUserDataList*>(results[0].get());
    ASSERT_NE(list, nullptr);
    // Fatal, because the first two pictures are compared by index after the loop.
    ASSERT_EQ(list->users.size(), 3u);
    std::vector<std::string> pixels;
    for (const auto& user : list->users) {
        const std::string address = user->picSquare().value_or("");
        SCOPED_TRACE(address);
        // The address must point back to the kit server, so that loading a picture needs no
        // network beyond the loopback.
        EXPECT_TRUE(address.starts_with(server_->origin() + "/"));
        const auto bytes = world.fetch(address);
        ASSERT_TRUE(bytes.has_value());
        const auto decoded = platform::image::PictureDecoder::decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.picture.width, 16);
        EXPECT_EQ(decoded.picture.height, 16);
        // Keeps the four bytes of the first RGBA pixel, which is enough to tell one friend's
        // picture from another's.
        pixels.emplace_back(reinterpret_cast<const char*>(decoded.picture.rgba.data()), 4);
    }
    EXPECT_NE(pixels[0], pixels[1]) << "each friend has a picture of its own";
    // Nobody the graph knows: no picture.
    for (const char* path : {"/pictures/99999.png", "/pictures/.png", "/pictures/10002"})
        EXPECT_FALSE(world.fetch(server_->url(path)).has_value()) << path;
}

TEST(FakeServicesSocial, TheToolServesTheSocialLoginAndTheGraphBehindIt) {
    // A server of its own and not the suite's, as the tool mounts its complete set of fakes here.
    // It is declared before the world, which keeps a reference to it.
    kit::KitServer server;
    ASSERT_TRUE(server.ok());
    platform::time::SystemClock clock;
    fake_services::Fakes fakes(clock);
    fakes.mountOn(server);
    const Json section = fakes.settings(server.origin())["socialNetwork"];
    EXPECT_EQ(section["standIn"], server.origin());
    EXPECT_EQ(section["graphUrl"], server.url("/graph"));
    // Planning a fault on a path the tool does not know is refused, while the graph path below is
    // accepted for a single 503.
    EXPECT_FALSE(fakes.planFault(server, "/socialNetwork/a/b", 503, 1));
    ASSERT_TRUE(fakes.planFault(server, "/graph/me", 503, 1));

    World world(server, kRoomyTimeoutMs);
    platform::trace::TraceCapture traces;
    const std::string token = world.socialLogin();
    ASSERT_FALSE(token.empty());
    // This call uses up the one planned 503, so the same call on the next line succeeds without
    // the plan being cleared.
    EXPECT_EQ(world.profile(), std::vector<std::string>{std::string(ISocialNetworkExtension::REQUEST_FAILED)});
    EXPECT_EQ(world.profile(), std::vector<std::string>{std::string(ISocialNetworkExtension::RAW_RESPONSE)});
    EXPECT_EQ(world.heard().front().second.data["id"], kit::GraphFake::sample().me.id);
    // Guards the loop below: if no request for the profile had been logged, the check on the token
    // would pass without having looked at anything.
    bool read = false;
    for (const auto& r : server.requests()) {
        if (r.path != "/graph/me") continue;
        read = true;
        EXPECT_EQ(r.logLine().find(token), std::string::npos) << "the request log hides the token";
    }
    EXPECT_TRUE(read);
    for (const auto& line : traces.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

    // The platform knows the stand-in's player as the graph's, and the graph's playing friends have scores: the
    // friends board holds their rows and, once the player has saved, the player's.
    ASSERT_TRUE(world.startPlatform(token));
    const auto platformLogin = world.platformLogin();
    ASSERT_EQ(platformLogin.code, ServiceErrorCodes::SUCCESS);
    // The platform's own token goes into the bag before the save, because the score calls act for
    // the logged-in player; the social token served only for the login.
    world.params().setData(ServiceParams::USER_AUTH_TOKEN, platformLogin.result.value("AuthToken", std::string()));
    EXPECT_EQ(world.saveEgg(1234), ServiceErrorCodes::SUCCESS);
    // Looks into the fake directly, so a success code without a stored score would be noticed.
    EXPECT_EQ(fakes.platform().best("soliva", "egg", "10001"), 1234);
    const Json rows = world.eggPage("10001,10002,10003,10004");
    ASSERT_TRUE(rows.is_array()) << rows;
    std::vector<std::string> logins;
    for (const auto& row : rows) logins.push_back(row.value("Login", std::string()));
    // Sorted because the test is about who is on the board, not about the order of the rows. The
    // player appears only thanks to the save above.
    std::sort(logins.begin(), logins.end());
    EXPECT_EQ(logins, (std::vector<std::string>{"10001", "10002", "10003", "10004"})) << rows;
}

}  // namespace

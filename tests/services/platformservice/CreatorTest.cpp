/*
 * Checks the creator that hands out services by kind and key, the module that serves this creator,
 * and the login of the auth service. A test scripts replies by URL, asks the creator for a service
 * and initializes it with the shared settings. Running frames then gives requests, replies and
 * timers their turn, after which the test reads the events, the settings and the recorded
 * requests. Replies have to be scripted before the frames that need them. Events reach a test
 * either through the creator, which passes on those of its common services, or from the auth
 * service itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ServicesWorld.hpp"
#include "core/common/ErrorLog.hpp"
#include "core/ApplicationContext.hpp"
#include "core/modules/Parameters.hpp"
#include "services/platformservice/CommonService.hpp"
#include "services/platformservice/NetworkServiceModule.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"

namespace {

using namespace services_world;
using services::platformservice::CommonService;
using services::platformservice::ServiceKey;
using services::platformservice::calls::ServiceErrorCodes;

using CreatorTest = ServicesWorld;

TEST_F(CreatorTest, EachKindKeepsOneServicePerKeyAndTheNullKeyIsAKey) {
    using Get = std::function<std::shared_ptr<void>(NetworkServiceCreator&, const ServiceKey&)>;
    // shared_ptr<void> gives the four getters one type, and comparing two of them compares
    // addresses. The test keeps `game` alive, so a new service cannot land on its address and look
    // like the same one.
    const struct {
        const char* kind;
        Get get;
    } kinds[] = {
        {"common", [](auto& c, const auto& k) { return std::shared_ptr<void>(c.getCommonService(k)); }},
        {"auth", [](auto& c, const auto& k) { return std::shared_ptr<void>(c.getAuthService(k)); }},
        {"asset", [](auto& c, const auto& k) { return std::shared_ptr<void>(c.getAssetService(k)); }},
        {"auth7", [](auto& c, const auto& k) { return std::shared_ptr<void>(c.getAuth7Service(k)); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const auto game = kind.get(*creator_, std::nullopt);
        ASSERT_TRUE(game);
        EXPECT_EQ(kind.get(*creator_, std::nullopt), game);
        const auto other = kind.get(*creator_, std::string("other"));
        EXPECT_NE(other, game);
        EXPECT_EQ(kind.get(*creator_, std::string("other")), other);
        EXPECT_NE(kind.get(*creator_, std::string("")), game) << "the empty key is not the null key";
    }
}

TEST_F(CreatorTest, AnotherKeyGivesACommonServiceWithItsOwnCacheBatchAndWatch) {
    serverUp();
    http_->respond(urlOf("Test/"), reply(wrapped({{"ErrorCode", 0}, {"Result", 5}})));
    const auto game = std::dynamic_pointer_cast<CommonService>(creator_->getCommonService(std::nullopt));
    const auto other = std::dynamic_pointer_cast<CommonService>(creator_->getCommonService(std::string("other")));
    ASSERT_TRUE(game && other);
    // Both services get the same settings and arguments, so the differences below come from the
    // key alone. 120 is the flush time in seconds, the second true turns the watch on and 1 is its
    // mode.
    game->initialize(true, 120, params_, true, 1);
    other->initialize(true, 120, params_, true, 1);

    Answer read;
    game->executeCall(std::make_shared<engine_world::ReadCall>("a", recordInto(read)));
    runFor(200);
    ASSERT_TRUE(read.called);
    EXPECT_EQ(game->cachedResultCount(), 1u);
    EXPECT_EQ(other->cachedResultCount(), 0u);

    game->batchCall(std::make_shared<engine_world::ReadCall>("b"));
    EXPECT_TRUE(game->ifBatchHasCalls());
    EXPECT_FALSE(other->ifBatchHasCalls());

    ASSERT_TRUE(game->stateController() && other->stateController());
    EXPECT_NE(game->stateController(), other->stateController());
}

TEST_F(CreatorTest, RemovingDestroysTheServiceAndAnUnknownKeyIsOnlyForgotten) {
    const auto first = std::dynamic_pointer_cast<CommonService>(creator_->getCommonService(std::string("k")));
    first->initialize(true, 120, params_, false, 1);
    // None of these keys has a service. Removing must cope with that for the four kinds, the null
    // key included, and leave "k" alone.
    creator_->removeCommonService(std::string("nobody"));
    creator_->removeAuthService(std::nullopt);
    creator_->removeAssetService(std::string("nobody"));
    creator_->removeAuth7Service(std::string("nobody"));
    EXPECT_EQ(creator_->getCommonService(std::string("k")), first) << "an unknown key touches no other service";
    EXPECT_TRUE(first->enabled());

    creator_->removeCommonService(std::string("k"));
    // The test still holds the removed service, so its state can be read: removal disables it and
    // does not wait for the last owner to let go.
    EXPECT_FALSE(first->enabled());
    const auto second = creator_->getCommonService(std::string("k"));
    EXPECT_NE(second, first);
    creator_->removeCommonService(std::string("k"));
    creator_->removeCommonService(std::string("k"));
}

TEST_F(CreatorTest, TheCommonServicesConnectionEventsArePassedOnAndNoOthers) {
    // Two codes come out as networkError with the call's path as callId, and two as connectionLost
    // with null data. The code is read from a reply that arrived, so no row depends on a transport
    // failure.
    const struct {
        int code;
        const char* type;
        Json data;
    } rows[] = {
        {ServiceErrorCodes::USER_SESSION_INCORRECT, "networkError", {{"callId", "Test/Read"}}},
        {ServiceErrorCodes::NETWORK_ERROR, "networkError", {{"callId", "Test/Read"}}},
        {ServiceErrorCodes::IO_ERROR, "connectionLost", nullptr},
        {ServiceErrorCodes::USER_SESSION_UNDEFINED, "connectionLost", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // The creator lives through the rows, so both services are removed to give the row new
        // ones, and the replies are cleared so that the last row's code cannot answer.
        creator_->removeCommonService(std::nullopt);
        creator_->removeAuthService(std::nullopt);
        http_->clearResponses();
        serverUp();
        http_->respond(urlOf("Test/"), reply(wrapped({{"ErrorCode", row.code}})));
        std::vector<Sent> passed;
        auto listener = [&passed](platform::events::Event& event) {
            const auto* sent = event.as<NetworkManagerEvent>();
            ASSERT_NE(sent, nullptr);
            passed.push_back(Sent{sent->type(), sent->data, 0});
        };
        // Declared after `passed`, so the subscriptions are destroyed before the vector their
        // listener writes to. They are made before the common service exists, so the creator has
        // to connect a service it makes later.
        std::vector<platform::events::Subscription> held;
        for (const auto type : {"networkError", "connectionLost", "connectionRetrieved"})
            held.push_back(creator_->subscribe(type, listener));

        // The auth service fails the same way; its events stay on it.
        const auto auth = creator_->getAuthService(std::nullopt);
        auth->initialize(true, 120, params_, true, 1);
        auth->executeCall(std::make_shared<engine_world::ReadCall>("x", [](const auto&) {}));
        runFor(200);
        EXPECT_TRUE(passed.empty());

        const auto common = creator_->getCommonService(std::nullopt);
        common->initialize(true, 120, params_, true, 1);
        common->executeCall(std::make_shared<engine_world::ReadCall>("y", [](const auto&) {}));
        runFor(200);
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0].type, row.type);
        EXPECT_EQ(passed[0].data, row.data);
    }
}

TEST_F(CreatorTest, DestroyRemovesEveryServiceAndMakesNoMore) {
    const auto common = std::dynamic_pointer_cast<CommonService>(creator_->getCommonService(std::nullopt));
    const auto auth7 = creator_->getAuth7Service(std::nullopt);
    // `common` has its watch on and no frame runs between here and destroy, so whatever initialize
    // started is still pending when destroy comes.
    common->initialize(true, 120, params_, true, 0);
    auth7->setServiceParams(params_);
    std::vector<Sent> passed;
    record(*creator_, passed, {"connectionLost", "networkError"});

    creator_->destroy();
    EXPECT_FALSE(creator_->isReady());
    EXPECT_FALSE(common->enabled());
    EXPECT_EQ(creator_->getCommonService(std::nullopt), nullptr);
    EXPECT_EQ(creator_->getAuth7Service(std::nullopt), nullptr);
    // The test still holds the destroyed service and pokes it. 30 frames of one second then give a
    // leftover timer the chance to speak, and nothing may reach the creator's listeners.
    common->invalidateSession();
    runFor(30000, 1000);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(http_->activeCount(), 0u);
}

class ModuleTest : public ServicesWorld {
protected:
    // The callback is static and captures a vector local to the test body, which is gone by the
    // time the fixture is destroyed. Without the reset, the next logged error would write to it.
    ~ModuleTest() override { core::common::ErrorLog::reset(); }
};

TEST_F(ModuleTest, ServesTheCreatorWithTheDefaultPingAndReportsAnyOtherInterface) {
    std::vector<std::string> errors;
    core::common::ErrorLog::callback = [&errors](const std::string& text) { errors.push_back(text); };
    core::ApplicationContext context{&world_.runtime->clock()};
    services::platformservice::NetworkServiceModule module;
    auto moduleParams = std::make_shared<core::modules::Parameters>();
    constexpr std::string_view kDefaultPing = "https://platform.test/default-ping";
    (*moduleParams)[std::string(services::platformservice::NetworkServiceModule::PARAM_DEFAULT_PING_URL)] =
        std::string(kDefaultPing);
    module.initialize(context, moduleParams);

    // An interface the module does not serve gives an empty value and one logged error. The count
    // of 1 is checked again after the good request below, to show that serving logs nothing.
    EXPECT_FALSE(module.getRealization("core.networking::ICommonService").has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("interface not registred"), std::string::npos);

    // any_cast needs the exact stored type, a shared_ptr to INetworkServiceCreator, and throws on
    // another.
    const auto served = std::any_cast<std::shared_ptr<services::platformservice::INetworkServiceCreator>>(
        module.getRealization(services::platformservice::NetworkServiceModule::INTERFACE_NETWORK_SERVICE_CREATOR));
    ASSERT_TRUE(served);
    EXPECT_EQ(errors.size(), 1u);

    // A bag without a ping address: the watch pings the module's default.
    params_->removeData(ServiceParams::PING_URL);
    http_->respond(std::string(kDefaultPing), reply("pong"));
    serverUp();
    const auto common = served->getCommonService(std::nullopt);
    common->initialize(true, 120, params_, true, 0);
    // 24 frames of 500 ms cover 12 s, longer than the watch's 10 s countdown, so at least one ping
    // falls due.
    runFor(12000, 500);
    EXPECT_GE(requestsTo(kDefaultPing), 1u);

    module.destroy();
    EXPECT_FALSE(served->isReady());
}

class AuthServiceTest : public ServicesWorld {
protected:
    // auth_ and events_ have their initializers below, which run before this body, so the service
    // is there to be recorded.
    AuthServiceTest() {
        params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, "social-1");
        params_->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
        record(*auth_, events_, {"socialNetworkAuthComplete", "socialNetworkAuthFailed"});
    }
    /// A platform token valid for a day from the server's time.
    static Json loginResult(const std::string& platformToken) {
        // 1798848000000 is 86400000 ms, or 24 hours, after 1798761600000, the server time
        // EngineWorld scripts by default.
        return {{"AuthToken", platformToken},
                {"IsNewUser", false},
                {"ExpiresIn", {{"DateTime", "/Date(1798848000000)/"}}}};
    }
    void loginReplies(const std::string& platformToken) {
        http_->respond(urlOf("User/Authenticate"),
                       reply(wrapped({{"ErrorCode", 0}, {"Result", loginResult(platformToken)}})));
    }

    std::shared_ptr<services::platformservice::IAuthService> auth_ = creator_->getAuthService(std::nullopt);
    std::vector<Sent> events_;
};

TEST_F(AuthServiceTest, TwoLoginsWithOneTokenSendOneRequestAndTheSecondAnswersFromTheCache) {
    serverUp();
    loginReplies("P1");
    auth_->initialize(true, 120, params_, true, 0);
    auth_->authentiticate("", "en_US", "rs");
    runFor(300);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, "socialNetworkAuthComplete");
    EXPECT_EQ(events_[0].data, (Json{{"errorCode", 0}, {"Result", loginResult("P1")}}));
    EXPECT_EQ(params_->getData(ServiceParams::USER_AUTH_TOKEN), "P1");

    // P2 is scripted but must not be fetched: the social token is unchanged and P1 is still valid,
    // so the second login answers with P1 and the request count stays at 1.
    loginReplies("P2");
    auth_->authentiticate("", "en_US", "rs");
    runFor(300);
    EXPECT_EQ(requestsTo(urlOf("User/Authenticate")), 1u);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1].type, "socialNetworkAuthComplete");
    EXPECT_EQ(events_[1].data["Result"]["AuthToken"], "P1");

    // The kept login belongs to the old social token, so changing that token sends a second
    // request, which brings P2.
    params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, "social-2");
    auth_->authentiticate("", "en_US", "rs");
    runFor(300);
    EXPECT_EQ(requestsTo(urlOf("User/Authenticate")), 2u) << "a new social token logs in again";
    EXPECT_EQ(params_->getData(ServiceParams::USER_AUTH_TOKEN), "P2");
}

TEST_F(AuthServiceTest, AFailedLoginReportsItsCodeAndKeepsTheEarlierToken) {
    serverUp();
    http_->respond(urlOf("User/Authenticate"), reply(wrapped({{"ErrorCode", 111}, {"ErrorMessage", "expired"}})));
    auth_->initialize(true, 120, params_, true, 0);
    auth_->authentiticate("", "en_US", "rs");
    runFor(300);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, "socialNetworkAuthFailed");
    // The server's 111 reaches the listener as errorCode, and the settings keep the token they had
    // before the login.
    EXPECT_EQ(events_[0].data["errorCode"], 111);
    EXPECT_EQ(params_->getData(ServiceParams::USER_AUTH_TOKEN), engine_world::kToken);
}

TEST_F(AuthServiceTest, AServiceNeverInitialisedFailsAtOnce) {
    auth_->authentiticate("", "en_US", "rs");
    // No frame has run: the failure comes from inside the call, with an empty object rather than
    // null as its data, and nothing is sent.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, "socialNetworkAuthFailed");
    EXPECT_EQ(events_[0].data, Json::object());
    EXPECT_TRUE(http_->requests().empty());
}

}  // namespace

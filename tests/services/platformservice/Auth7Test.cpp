/*
 * Runs logins against a service taken from creator_, with canned HTTP replies, and checks the
 * request sent, the events raised and the values stored back in params_. The usual order is to
 * register a reply, hand params_ over with setServiceParams, call authentiticate, then advance
 * with runFor so the reply is delivered. The request goes out inside authentiticate, while its
 * outcome is only checked after runFor. Success and failure are told apart by the event type and
 * by whether the token and user id appear in params_.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServicesWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/platform7/Auth7Service.hpp"

namespace {

using namespace services_world;
using services::platformservice::platform7::Auth7Service;

constexpr std::string_view kModule = "https://auth7.test/module";
// Module address, then the ORVENA7_KEY value as a path segment, then the fixed route. Replies are
// registered under this address without the query string that the real request adds.
constexpr std::string_view kLoginUrl = "https://auth7.test/module/Key7/user/authenticate6x";

class Auth7Test : public ServicesWorld {
protected:
    Auth7Test() {
        params_->setData(ServiceParams::AUTH_MODULE_URL, std::string(kModule));
        params_->setData(ServiceParams::ORVENA7_KEY, "Key7");
        record(*service_, events_, {"socialNetworkAuthComplete", "socialNetworkAuthFailed"});
    }

    // Initialized after the base class, which supplies creator_, and before the constructor body,
    // which subscribes to its events.
    std::shared_ptr<Auth7Service> service_ =
        std::dynamic_pointer_cast<Auth7Service>(creator_->getAuth7Service(std::nullopt));
    std::vector<Sent> events_;
    platform::trace::TraceCapture trace_;
};

TEST_F(Auth7Test, CodeZeroStoresTokenAndUserIdAndTheRequestCarriesFormat) {
    http_->respond(std::string(kLoginUrl),
                   reply(R"({"Code":0,"AccessToken":"A7","ExpiresIn":"2027-02-01","UserId":"U9"})"));
    service_->setServiceParams(params_);
    service_->authentiticate();
    // Checked before runFor, so the request must leave during the call itself. The assertion also
    // guards the index below.
    ASSERT_EQ(http_->requests().size(), 1u);
    const auto& request = http_->requests()[0];
    EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
    EXPECT_EQ(request.url, std::string(kLoginUrl) + "?userAuthToken6x=" + std::string(engine_world::kToken) +
                               "&format=json");
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_FALSE(request.followRedirects);
    // 1 << 20 is 1,048,576 bytes, the cap on the reply body.
    EXPECT_EQ(request.maxBodyBytes, std::size_t{1} << 20);
    runFor(100);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, "socialNetworkAuthComplete");
    EXPECT_EQ(params_->getData(ServiceParams::USER7_AUTH_TOKEN), "A7");
    EXPECT_EQ(params_->getData(ServiceParams::PLATFORM_USER_ID), "U9");
    EXPECT_EQ(service_->expiresIn(), "2027-02-01");
    // The token travels in the query string, so a trace line that printed the full address would
    // expose it here.
    for (const auto& line : trace_.lines()) EXPECT_EQ(line.find(engine_world::kToken), std::string::npos) << line;
}

TEST_F(Auth7Test, AnyOtherAnswerFailsWithItsCodeAndStoresNothing) {
    auto ioError = [](std::string body) {
        platform::net::HttpResponse response;
        response.outcome = platform::net::HttpOutcome::IoError;
        response.body = std::move(body);
        return response;
    };
    // The body's Code wins over the transport result: HTTP 500 with Code 404 gives 404, and an i/o
    // error with Code 9 gives 9. Text "12" is read as 12, but "abc" falls back to 201. An empty
    // body gives 1004 after an i/o error and 1006 after a normal reply.
    const struct {
        const char* name;
        platform::net::HttpResponse response;
        int code;
    } rows[] = {
        {"server code", reply(R"({"Code":7,"AccessToken":"A7","UserId":"U9"})"), 7},
        {"code as text", reply(R"({"Code":"12"})"), 12},
        {"code that is no number", reply(R"({"Code":"abc"})"), 201},
        {"error status with a code", reply(R"({"Code":404})", 500), 404},
        {"i/o error judged by its body", ioError(R"({"Code":9})"), 9},
        {"i/o error without a body", ioError(""), 1004},
        {"empty reply", reply(""), 1006},
        {"not json", reply("<html>oops</html>"), 1006},
        {"json but no object", reply("[1,2]"), 1006},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One service handles all rows, so events and replies from the previous row are dropped
        // first.
        events_.clear();
        http_->clearResponses();
        http_->respond(std::string(kLoginUrl), row.response);
        service_->setServiceParams(params_);
        service_->authentiticate();
        runFor(100);
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].type, "socialNetworkAuthFailed");
        EXPECT_EQ(events_[0].data, (Json{{"errorCode", row.code}}));
        EXPECT_FALSE(params_->getData(ServiceParams::USER7_AUTH_TOKEN));
        EXPECT_FALSE(params_->getData(ServiceParams::PLATFORM_USER_ID));
    }
}

TEST_F(Auth7Test, AModuleAddressMissingOrNotAllowedFailsWith1005AndSendsNothing) {
    // The cast gives every list element the type const char*; a bare nullptr would make deduction
    // fail. The http address differs from kModule only in its scheme and is still refused.
    for (const char* address : {static_cast<const char*>(nullptr), "http://auth7.test/module", "ftp://auth7.test"}) {
        SCOPED_TRACE(address ? address : "none");
        events_.clear();
        if (address != nullptr)
            params_->setData(ServiceParams::AUTH_MODULE_URL, address);
        else
            params_->removeData(ServiceParams::AUTH_MODULE_URL);
        service_->setServiceParams(params_);
        service_->authentiticate();
        runFor(100);
        // Requests are not cleared between rounds, so this covers all rounds so far.
        EXPECT_TRUE(http_->requests().empty());
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].type, "socialNetworkAuthFailed");
        EXPECT_EQ(events_[0].data, (Json{{"errorCode", 1005}}));
    }
}

TEST_F(Auth7Test, WithoutSettingsOnlyALineAndADisabledServiceFailsWithoutCode) {
    // No settings have been handed over yet, so the only trace of the call is a log line, without
    // a failure event.
    service_->authentiticate();
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(http_->requests().empty());
    ASSERT_FALSE(trace_.lines().empty());
    EXPECT_NE(trace_.lines().back().find("AuthService is not initialized!"), std::string::npos);

    service_->setServiceParams(params_);
    service_->destroy();
    service_->authentiticate();
    // The event is raised inside the call, with no runFor, and its data is an empty object rather
    // than one holding an errorCode.
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, "socialNetworkAuthFailed");
    EXPECT_EQ(events_[0].data, Json::object());
    EXPECT_TRUE(http_->requests().empty());
}

TEST_F(Auth7Test, ALoginInFlightWhenTheServiceIsDestroyedNeverAnswers) {
    http_->respond(std::string(kLoginUrl), reply(R"({"Code":0,"AccessToken":"A7","UserId":"U9"})"));
    service_->setServiceParams(params_);
    service_->authentiticate();
    // The fixture's service_ pointer keeps the object alive, so the silence has to come from the
    // login being dropped, not from the object being gone.
    creator_->removeAuth7Service(std::nullopt);
    runFor(200);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(params_->getData(ServiceParams::USER7_AUTH_TOKEN));
    EXPECT_EQ(http_->activeCount(), 0u);
}

}  // namespace

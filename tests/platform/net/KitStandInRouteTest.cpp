// A stand-in service served over the kit: sign-in hands out the token every
// other op must carry, and requests the protocol does not know are refused
// before the service sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace platform::net {
namespace {

using namespace std::chrono_literals;
using ext::standin::PushNotificationStandInService;

// Runs the push notification service behind a real HTTPS server and talks to it through the curl
// transport, so a request passes the transport, the server and the route before it reaches the
// service. SetUp mounts the route; signIn then fetches a token that call sends as a bearer header.
// Tests reach into the service itself through the route's withService, beside the HTTP path.
class KitStandInRoute : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    route_.mountOn(server_);
  }

  // Sends one request and waits for its end, so that tests read as plain calls. An empty token
  // leaves the Authorization header out altogether, which is how sign-in and the "no token" row
  // are sent.
  HttpResponse call(const std::string &path, const std::string &body,
                    const std::string &token,
                    HttpMethod method = HttpMethod::Post) {
    HttpRequest request;
    request.url = server_.url(path);
    request.method = method;
    request.body = body;
    request.contentType = "application/json";
    if (!token.empty())
      request.headers.push_back({"Authorization", "Bearer " + token});
    HttpResponse reply;
    bool ended = false;
    transport_.send(std::move(request), [&](const HttpResponse &r) {
      reply = r;
      ended = true;
    });
    // The wait pumps the transport, which is what lets the completion run. It lasts up to 5 s, the
    // same as the transport's total time-out; if nothing has ended by then, the reply returned is
    // a default-constructed one.
    server_.waitFor([&] { return ended; },
                    std::chrono::steady_clock::now() + 5s,
                    [&] { transport_.pump(); });
    return reply;
  }

  std::string signIn() {
    const HttpResponse r = call("/pushNotifications/signIn",
                                R"({"appId":"app","projectNumber":"42"})", "");
    EXPECT_EQ(r.status, 200) << r.body;
    // With exceptions turned off, a body that is not JSON parses to a discarded value, for which
    // is_object is false. Bad replies therefore give an empty token instead of throwing.
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    return body.is_object() && body.contains("token") &&
                   body["token"].is_string()
               ? body["token"].get<std::string>()
               : std::string{};
  }

  // The order of these members matters: the service is built on the clock, the route on the
  // service, and the transport needs the running server's authority. They are destroyed in
  // reverse, so the server goes before the route mounted on it.
  time::ManualClock clock_;
  std::shared_ptr<PushNotificationStandInService> service_ =
      std::make_shared<PushNotificationStandInService>(clock_);
  kit::StandInRoute route_{service_};
  kit::KitServer server_;
  CurlHttpTransport transport_{
      HttpLimits{.connectTimeoutMs = 2000, .totalTimeoutMs = 5000},
      server_.authorityPem()};
};

TEST_F(KitStandInRoute, SignInHandsOutTheTokenTheOtherOpsNeed) {
  PushNotificationStandInService::Message message;
  message.payload = "come back";
  // Queued before anyone has signed in; the message must still be there for the client that
  // registers afterwards.
  route_.withService(
      [&](ext::standin::StandInService &) { service_->queueMessage(message); });

  const std::string token = signIn();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(route_.withService([&](ext::standin::StandInService &) {
    return service_->registrationCount();
  }),
            1);

  const HttpResponse messages =
      call("/pushNotifications/messages", "{}", token);
  EXPECT_EQ(messages.status, 200);
  EXPECT_NE(messages.body.find("come back"), std::string::npos)
      << messages.body;
}

TEST_F(KitStandInRoute, RequestsOutsideTheProtocolAreRefused) {
  // A genuine token is needed so that the 404, 405 and 400 rows are not refused for lack of one,
  // and so that the foreign token can be made from it.
  const std::string token = signIn();
  struct Case {
    const char *name;
    std::string path;
    std::string body;
    std::string token;
    HttpMethod method;
    int status;
  };
  const Case cases[] = {
      {"no token", "/pushNotifications/messages", "{}", "", HttpMethod::Post,
       401},
      {"a foreign token", "/pushNotifications/messages", "{}", "not-" + token,
       HttpMethod::Post, 401},
      {"an unknown op", "/pushNotifications/launchRockets", "{}", token,
       HttpMethod::Post, 404},
      {"a deeper path", "/pushNotifications/messages/1", "{}", token,
       HttpMethod::Post, 404},
      {"no op", "/pushNotifications/", "{}", token, HttpMethod::Post, 404},
      {"a GET", "/pushNotifications/messages", "", token, HttpMethod::Get, 405},
      {"a body that is no object", "/pushNotifications/messages", "[1]", token,
       HttpMethod::Post, 400},
      {"a body that is no JSON", "/pushNotifications/messages",
       "{\"a\":", token, HttpMethod::Post, 400},
  };
  for (const Case &c : cases) {
    // A refusal is still a complete HTTP exchange, so the outcome is Completed and the status
    // alone carries the verdict, with a JSON object naming the error.
    const HttpResponse r = call(c.path, c.body, c.token, c.method);
    EXPECT_EQ(r.outcome, HttpOutcome::Completed)
        << c.name << ": " << r.errorText;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    const auto body = nlohmann::json::parse(r.body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error"))
        << c.name << ": " << r.body;
  }
  // Sent after the refused requests to show that they did not end the session.
  EXPECT_EQ(call("/pushNotifications/messages", "{}", token).status, 200)
      << "the real token still works";
}

// An empty result stands for "no token". The scheme must match in letter case, and a token with a
// blank in it, as in "Bearer a b", is turned down whole and not cut at the blank.
TEST(KitBearerToken, OnlyTheBearerFormGivesAToken) {
  EXPECT_EQ(kit::StandInRoute::bearerToken("Bearer abc"), "abc");
  EXPECT_EQ(kit::StandInRoute::bearerToken("bearer abc"), "");
  EXPECT_EQ(kit::StandInRoute::bearerToken("Basic abc"), "");
  EXPECT_EQ(kit::StandInRoute::bearerToken("Bearer a b"), "");
  EXPECT_EQ(kit::StandInRoute::bearerToken(""), "");
}

} // namespace
} // namespace platform::net

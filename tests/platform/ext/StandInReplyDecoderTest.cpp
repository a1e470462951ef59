/*
 * Feeds decodeStandInReply with HttpResponse values built in memory, so no server or transport
 * takes part. The first test runs a table of service, op and response against the verdict the
 * decoder must give, and holds the error text to that verdict. The second looks at what a refusal
 * keeps of the status and of the reason the service gave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ext/standin/StandInReplyDecoder.hpp"

namespace {

using platform::ext::standin::decodeStandInReply;
using platform::ext::standin::kMaxStandInReplyBytes;
using platform::net::HttpOutcome;
using platform::net::HttpResponse;

// Status and body are set whatever the outcome, so a reply that did not complete is spelled out as
// status 0 with an empty body.
HttpResponse reply(int status, std::string body, HttpOutcome outcome = HttpOutcome::Completed) {
    HttpResponse r;
    r.outcome = outcome;
    r.status = status;
    r.body = std::move(body);
    return r;
}

TEST(StandInReplyDecoder, RefusesEveryReplyThatIsNotTheOpsObject) {
    // Carries each field of a due entry and a null nextDueMs, which the decoder must take. The
    // table later spoils this shape by leaving out extra or nextDueMs.
    const std::string due = R"({"notifications":[{"id":1,"fireAtMs":5,"title":"t","message":"m","fifth":"",)"
                            R"("extra":{}}],"nextDueMs":null})";
    struct Case {
        const char* what;
        const char* service;
        const char* op;
        HttpResponse response;
        bool ok;
    };
    // Built apart from the table because reply() does not set errorText.
    HttpResponse ioError = reply(0, "", HttpOutcome::IoError);
    ioError.errorText = "redirect refused";
    // The body is well-formed JSON with a messages array. Its pad alone has kMaxStandInReplyBytes
    // characters, so the wrapping around it pushes the whole over the limit.
    std::string oversized = R"({"messages":[],"pad":")" + std::string(kMaxStandInReplyBytes, 'x') + "\"}";
    // The checks depend on both service and op: a signIn with just a token fails for
    // localNotifications, which also needs dropped, while an op the decoder does not know passes
    // with a plain object. The random bytes need their length of 4 given, since the leading zero
    // byte would otherwise end the string at once.
    const std::vector<Case> cases = {
        {"sign-in", "pushNotifications", "signIn", reply(200, R"({"token":"abc","expiresInSeconds":3600})"), true},
        {"due", "localNotifications", "due", reply(200, due), true},
        {"unknown op, any object", "pushNotifications", "other", reply(200, "{}"), true},
        {"no reply", "pushNotifications", "signIn", ioError, false},
        {"security error", "pushNotifications", "signIn", reply(0, "", HttpOutcome::SecurityError), false},
        {"503 with an error", "pushNotifications", "signIn", reply(503, R"({"error":"down"})"), false},
        {"401", "pushNotifications", "messages", reply(401, R"({"error":"expired"})"), false},
        {"html page", "pushNotifications", "signIn", reply(200, "<html><body>502 Bad Gateway</body></html>"), false},
        {"truncated JSON", "pushNotifications", "signIn", reply(200, R"({"token":"ab)"), false},
        {"empty body", "pushNotifications", "signIn", reply(200, ""), false},
        {"random bytes", "pushNotifications", "signIn", reply(200, std::string("\x00\xff\xfe{", 4)), false},
        {"an array", "pushNotifications", "messages", reply(200, "[]"), false},
        {"a text", "pushNotifications", "messages", reply(200, "\"ok\""), false},
        {"token a number", "pushNotifications", "signIn", reply(200, R"({"token":12})"), false},
        {"token empty", "pushNotifications", "signIn", reply(200, R"({"token":""})"), false},
        {"token huge", "pushNotifications", "signIn", reply(200, "{\"token\":\"" + std::string(600, 'a') + "\"}"),
         false},
        {"local sign-in without dropped", "localNotifications", "signIn", reply(200, R"({"token":"abc"})"), false},
        {"message badge a text", "pushNotifications", "messages",
         reply(200, R"({"messages":[{"notificationType":"n","payload":"p","badge":"1","title":"t"}]})"), false},
        {"messages an object", "pushNotifications", "messages", reply(200, R"({"messages":{}})"), false},
        {"due without nextDueMs", "localNotifications", "due", reply(200, R"({"notifications":[]})"), false},
        {"due entry missing extra", "localNotifications", "due",
         reply(200, R"({"notifications":[{"id":1,"fireAtMs":5,"title":"t","message":"m","fifth":""}],)"
                    R"("nextDueMs":null})"),
         false},
        {"schedule fireAtMs a float", "localNotifications", "schedule", reply(200, R"({"id":1,"fireAtMs":1.5})"),
         false},
        {"oversized", "pushNotifications", "messages", reply(200, oversized), false},
    };
    for (const Case& c : cases) {
        const auto result = decodeStandInReply(c.service, c.op, c.response);
        EXPECT_EQ(result.ok, c.ok) << c.what << ": " << result.error;
        // The error is empty exactly when the reply is taken, so a caller may test either one.
        EXPECT_EQ(result.error.empty(), c.ok) << c.what;
        // Some cases bring long outside text, such as the 600-letter token, and the error must
        // stay short all the same.
        EXPECT_LE(result.error.size(), 300u) << c.what;
    }
}

TEST(StandInReplyDecoder, KeepsTheStatusAndTheServicesReasonOfARefusal) {
    const auto refused = decodeStandInReply("pushNotifications", "messages", reply(401, R"({"error":"expired"})"));
    EXPECT_TRUE(refused.unauthorized());
    EXPECT_EQ(refused.error, "status 401: expired");
    // The reason has 5000 letters, so an error under 250 shows that it was shortened and not
    // copied whole.
    const auto longReason = decodeStandInReply("pushNotifications", "messages",
                                               reply(500, "{\"error\":\"" + std::string(5000, 'e') + "\"}"));
    EXPECT_LT(longReason.error.size(), 250u);  // outside text, cut for the trace
}

}  // namespace

// Extra authorities join the system's trusted set: a loopback server signed by a test authority is trusted with
// that authority's file, and refused without it or with another authority's.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/net/CurlHttpTransport.hpp"
#include "support/LoopbackHttps.hpp"

namespace platform::net {
namespace {

using namespace std::chrono_literals;

// An unreadable file gives an empty string, which is also what the "no extra authority" case
// passes, so a failed read looks the same as giving no authority.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends one request and pumps until its callback has filled `reply` or 15 s have passed. On a
// timeout it returns a default response and records no failure itself, so the caller's checks must
// tell that apart from a real reply.
HttpResponse fetch(CurlHttpTransport& transport, const std::string& url) {
    std::optional<HttpResponse> reply;
    HttpRequest request;
    request.url = url;
    transport.send(request, [&](const HttpResponse& r) { reply = r; });
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!reply && std::chrono::steady_clock::now() < deadline) {
        transport.pump();
        std::this_thread::sleep_for(2ms);
    }
    return reply.value_or(HttpResponse{});
}

TEST(TrustedAuthorities, TheTestAuthorityIsTrustedOnlyWithItsOwnFile) {
    testing_support::LoopbackHttps server;
    ASSERT_TRUE(server.ok());
    server.serve("/ada.png", "picture bytes", "image/png");
    const HttpLimits limits{.connectTimeoutMs = 5000, .totalTimeoutMs = 10000};

    // One way to set up trust and whether the same server should then be accepted. `name` goes
    // into the failure messages.
    struct Case {
        const char* name;
        std::string pem;
        bool trusted;
    };
    const Case cases[] = {
        {"its authority", contents(server.caFile()), true},
        {"no extra authority", "", false},
        {"another authority", contents(server.otherAuthority()), false},
    };
    for (const Case& c : cases) {
        // The authorities are fixed at construction, so each case needs a transport of its own.
        // That also keeps a connection accepted in one case from serving the next.
        CurlHttpTransport transport(limits, c.pem);
        const HttpResponse reply = fetch(transport, server.url("/ada.png"));
        if (c.trusted) {
            EXPECT_EQ(reply.outcome, HttpOutcome::Completed) << c.name << ": " << reply.errorText;
            EXPECT_EQ(reply.status, 200) << c.name;
            EXPECT_EQ(reply.body, "picture bytes") << c.name;
        } else {
            // A refused certificate ends as a transport error with no body, so none of the picture
            // leaks through.
            EXPECT_EQ(reply.outcome, HttpOutcome::IoError) << c.name;
            EXPECT_TRUE(reply.body.empty()) << c.name;
        }
    }
    // Only the trusted transfer reached the server's handler.
    EXPECT_EQ(server.hits("/ada.png"), 1u);
}

TEST(TrustedAuthorities, TheyAreAddedToTheSystemBundleNotInPlaceOfIt) {
    // The rest of the test compares against this text, so a machine without a system bundle fails
    // here with a clear message.
    const std::string system = CurlHttpTransport::systemAuthorities();
    ASSERT_FALSE(system.empty()) << "no system bundle to read on this machine";
    testing_support::LoopbackHttps server;
    ASSERT_TRUE(server.ok());
    const std::string extra = contents(server.caFile());
    const CurlHttpTransport transport(HttpLimits{}, extra);
    const std::string& bundle = transport.trustedBundle();
    // The bundle must begin with the system's text unchanged, and the search for the extra
    // authority starts only behind it. Together the two checks show that the extra was appended
    // and replaced nothing.
    EXPECT_EQ(bundle.compare(0, system.size(), system), 0);
    EXPECT_NE(bundle.find(extra, system.size()), std::string::npos);
    EXPECT_TRUE(CurlHttpTransport().trustedBundle().empty());  // none given: libcurl's own set, untouched
}

// The right authority is supplied, so the chain of trust holds and only the host name is wrong.
// Without the name check, a certificate from a trusted authority would be accepted for a host it
// does not name.
TEST(TrustedAuthorities, TheNameOnTheCertificateIsStillChecked) {
    testing_support::LoopbackHttps server;
    ASSERT_TRUE(server.ok());
    server.serve("/x", "x");
    CurlHttpTransport transport(HttpLimits{.connectTimeoutMs = 5000, .totalTimeoutMs = 10000},
                                contents(server.caFile()));
    // The leaf names 127.0.0.1 only.
    const HttpResponse reply = fetch(transport, "https://localhost:" + std::to_string(server.port()) + "/x");
    // The test rules out completion only and does not fix which failure is reported.
    EXPECT_NE(reply.outcome, HttpOutcome::Completed);
    EXPECT_TRUE(reply.body.empty());
}

}  // namespace
}  // namespace platform::net

// Which URLs the runtime may request, and the method names on the wire.
#include <gtest/gtest.h>

#include "platform/net/Http.hpp"

namespace platform::net {
namespace {

// Checks the URL policy as a pure function over two tables, one of accepted forms and one of
// refused ones, then the wire names of the methods. Https may go to any host, while plain http
// passes only for localhost, 127.x.x.x and the IPv6 loopback, in any letter case and with an
// optional port.
TEST(HttpUrlPolicy, AllowsHttpsAnywhereAndHttpOnlyToLoopback) {
    const char* allowed[] = {
        "https://example.com/",      "HTTPS://Example.COM:8443/path?q=1#frag",
        "https://user@example.com/",  // userinfo is refused further down; see below
        "http://localhost/",         "http://LocalHost:8080/x",
        "http://127.0.0.1/",         "http://127.255.10.3:9/",
        "hTTp://127.0.0.1:80",       "http://[::1]/",
        "http://[::1]:8080/x",       "http://[0:0:0:0:0:0:0:1]/",
        "http://localhost?x=1",
    };
    for (const char* url : allowed) {
        SCOPED_TRACE(url);
        // The row with userinfo sits among the allowed forms but is expected to be refused, so the
        // expectation is flipped for a URL that holds an '@'.
        const bool hasUserinfo = std::string_view(url).find('@') != std::string_view::npos;
        EXPECT_EQ(isAllowedRequestUrl(url), !hasUserinfo);
    }
}

TEST(HttpUrlPolicy, RefusesEverythingElse) {
    const char* refused[] = {
        "",
        "http://example.com/",
        "http://128.0.0.1/",
        "http://10.0.0.1/",
        "http://[::2]/",
        "http://[::ffff:127.0.0.1]/",
        "http://localhost.evil.com/",
        "http://127.0.0.1.evil.com/",
        "http://127.1/",  // short forms a resolver may read differently
        "http://0x7f.0.0.1/",
        "http://2130706433/",
        "http://127.0.0.1@evil.com/",  // userinfo hiding the real host
        "http://evil.com@127.0.0.1/",
        "http://127.0.0.1:80@evil.com/",
        "http://127.0.0.1\\@evil.com/",
        "http://127.0.0.1 @evil.com/",
        "http://localhost:abc/",
        "http://localhost:/",
        "http://[::1/",
        "http:///path",
        "https:///path",
        "https://",
        "http:/127.0.0.1/",
        "127.0.0.1/",
        "ftp://127.0.0.1/",
        "file:///etc/passwd",
        "gopher://localhost/",
        "javascript:alert(1)",
        "https://exa\nmple.com/",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(isAllowedRequestUrl(url));
    }
}

TEST(HttpUrlPolicy, MethodNames) {
    EXPECT_EQ(methodName(HttpMethod::Get), "GET");
    EXPECT_EQ(methodName(HttpMethod::Post), "POST");
    EXPECT_EQ(methodName(HttpMethod::Delete), "DELETE");
}

}  // namespace
}  // namespace platform::net

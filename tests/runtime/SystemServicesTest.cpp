/*
 * Checks the rule for which links may be opened, and the fake system services that apply it and
 * pick a language. The fake's record and language list are public, so the tests read and set them
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/SystemServices.hpp"

namespace {

using platform::runtime::FakeSystemServices;
using platform::runtime::isOpenableLink;

TEST(SystemServices, OpenableLinks) {
    struct Case {
        std::string url;
        bool openable;
    };
    // http and https pass in either case, and market passes with something after its slashes.
    // Other schemes, missing slashes or hosts, spaces, control characters and very long links
    // fail. The explicit length of 21 keeps the zero byte in its string: the link before it has 20
    // characters.
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.studio.game", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com", false},
        {"", false},
        {"example.com", false},
        {"http:example.com", false},
        {"http://", false},
        {"market:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\r\nX: y", false},
        {"https://exa\tmple.com", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/" + std::string(9000, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
}

TEST(SystemServices, FakeRecordsOnlyOpenableLinks) {
    FakeSystemServices system;
    EXPECT_TRUE(system.openURL("https://example.com"));
    // A refused link returns false and leaves no record.
    EXPECT_FALSE(system.openURL("javascript:alert(1)"));
    EXPECT_EQ(system.openedLinks, (std::vector<std::string>{"https://example.com"}));
}

TEST(SystemServices, LanguageIsTheFirstPreferredOneOrEnglish) {
    FakeSystemServices system;
    EXPECT_EQ(system.language(), "en-US");
    system.languages = {"de-DE", "fr"};
    EXPECT_EQ(system.language(), "de-DE");
    EXPECT_EQ(system.preferredLanguages().size(), 2u);
    // An empty list falls back to plain "en", unlike the "en-US" a new fake starts with.
    system.languages.clear();
    EXPECT_EQ(system.language(), "en");
}

}  // namespace

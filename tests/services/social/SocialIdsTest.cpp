/*
 * Checks the form and uniqueness of the ids from SocialGUIDGenerator, and the text and link
 * helpers of FacebookSocialUtility. The generator takes its runtime as an argument, which lets one
 * test replace the random source with a constant. The warning test relies on no substitution or
 * encryption object being set, which is static state shared with other tests in the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/social/util/FacebookSocialUtility.hpp"
#include "services/social/util/SocialGUIDGenerator.hpp"
#include "support/ManualRuntime.hpp"

namespace {

using services::social::util::FacebookSocialUtility;
using services::social::util::SocialGUIDGenerator;

// The empty text passes as well, so callers check the length too.
bool upperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST(SocialIds, Forms) {
    testing_support::ManualRuntime m;
    const std::string short16 = SocialGUIDGenerator::create16(*m.runtime);
    EXPECT_EQ(short16.size(), 16U);
    EXPECT_TRUE(upperHex(short16)) << short16;

    const std::string full = SocialGUIDGenerator::create(*m.runtime);
    ASSERT_EQ(full.size(), 36U);
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23; 36 characters less 4
    // dashes leave the 32 digits counted below.
    for (const std::size_t dash : {8U, 13U, 18U, 23U}) EXPECT_EQ(full[dash], '-') << full;
    std::string digits = full;
    std::erase(digits, '-');
    EXPECT_EQ(digits.size(), 32U);
    EXPECT_TRUE(upperHex(digits)) << full;
}

TEST(SocialIds, SameMillisecondAndSameRandomStillDiffer) {
    struct Constant final : platform::runtime::IRandomSource {
        double next() override { return 0.5; }
    };
    platform::runtime::Runtime::Services services;
    // With a constant random source, chance cannot be what keeps the ids apart.
    services.random = std::make_unique<Constant>();
    platform::runtime::Runtime runtime(std::move(services));
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        ids.insert(SocialGUIDGenerator::create16(runtime));
        // The first 16 characters of the long form hold 14 digits and two dashes, so they cannot
        // match a short id. The 100 entries thus need 50 different ids of each form.
        ids.insert(SocialGUIDGenerator::create(runtime).substr(0, 16));
    }
    EXPECT_EQ(ids.size(), 100U) << "the counter enters every digest";
}

TEST(FacebookSocialUtility, WithoutObjectsTextsPassUnchangedWithAWarningEachTime) {
    platform::trace::TraceCapture trace;
    EXPECT_EQ(FacebookSocialUtility::substitute("a&b"), "a&b");
    EXPECT_EQ(FacebookSocialUtility::substitute("c"), "c");
    EXPECT_EQ(FacebookSocialUtility::encrypt("e"), "e");
    int substitutions = 0, encryptions = 0;
    for (const auto& line : trace.lines()) {
        // Adds 1 for each matching line; two substitutions must give two warnings, not one per
        // process.
        substitutions += line.find("FacebookSocialUtility WARNING - no substitution") != std::string::npos;
        encryptions += line.find("FacebookSocialUtility WARNING - no encryption") != std::string::npos;
    }
    EXPECT_EQ(substitutions, 2);
    EXPECT_EQ(encryptions, 1);
}

TEST(FacebookSocialUtility, Links) {
    platform::trace::TraceCapture trace;
    // An empty address gives no link at all.
    EXPECT_EQ(FacebookSocialUtility::createUrl("", "d", nullptr, "rs"), std::nullopt);
    EXPECT_EQ(FacebookSocialUtility::createUrl("https://a", "Play", nullptr, "feed"),
              nlohmann::ordered_json({{"text", "Play"}, {"href", "https://a/?rs=feed"}}));
    const nlohmann::ordered_json params = {{{"paramName", "x"}, {"paramValue", 1}},
                                           {{"paramName", "y"}, {"paramValue", "z"}}};
    // The parameters follow "rs" in list order, and the number 1 is written as plain text.
    EXPECT_EQ(FacebookSocialUtility::createUrlJSON("https://a", "Play", params, "rs"),
              R"([{"text":"Play","href":"https://a/?rs=rs&x=1&y=z"}])");
    // The feed variant names its keys "name" and "link" instead of "text" and "href".
    EXPECT_EQ(FacebookSocialUtility::createUrlJSONFeed("https://a", "Go", nullptr, "r"),
              nlohmann::ordered_json::parse(R"([{"name":"Go","link":"https://a/?rs=r"}])"));
    EXPECT_TRUE(FacebookSocialUtility::isRelativePath("images/a.png"));
    EXPECT_TRUE(FacebookSocialUtility::isRelativePath("ftp://host/a"));
    EXPECT_FALSE(FacebookSocialUtility::isRelativePath("https://host/a"));
}

}  // namespace

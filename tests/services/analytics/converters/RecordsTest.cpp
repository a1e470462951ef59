/*
 * Checks the JSON text form of the three provider records, from toJsonText() to fromJson() and
 * back. A round trip has to keep absent and null members apart from filled ones, and reading has
 * to tell a sparse but valid record from text that is no record. fromJson() reports a refused text
 * as an empty result, so a successful read is asserted before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/analytics/ga/GAEvent.hpp"
#include "services/analytics/gamobile/GAMEvent.hpp"
#include "services/analytics/tapjoy/TapjoyEvent.hpp"

namespace converters_test {
namespace {

using services::analytics::ga::GAEvent;
using services::analytics::gamobile::GAMEvent;
using services::analytics::tapjoy::TapjoyEvent;

TEST(ProviderRecords, ReadBackWhatTheyWrite) {
    // The null currencyCode has to come back as a key with a null value, not as a missing key.
    const GAMEvent mobile("Coins", "purchase", 999, "quantity", 0.5,
                          {{"price", 0.5}, {"currencyCode", nullptr}, {"quantity", 3}});
    const auto back = GAMEvent::fromJson(mobile.toJsonText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->action(), "Coins");
    EXPECT_EQ(back->category(), "purchase");
    EXPECT_EQ(back->label(), "quantity");
    EXPECT_EQ(back->value(), 0.5);
    EXPECT_EQ(back->importance(), 999);
    EXPECT_EQ(back->params(), mobile.params());
    EXPECT_TRUE(back->params().at("currencyCode").is_null());

    const GAEvent web("session", "beginSession", 0);
    const auto webBack = GAEvent::fromJson(web.toJsonText());
    ASSERT_TRUE(webBack);
    EXPECT_FALSE(webBack->label());
    EXPECT_TRUE(std::isnan(webBack->value()));
    // JSON has no NaN, so a missing value is written as null and read back as NaN.
    EXPECT_EQ(nlohmann::json::parse(web.toJsonText()).at("value"), nullptr);

    const TapjoyEvent offerWall("Coins", "purchase", 3, "0.5", std::nullopt, "quantity=3");
    const auto tjBack = TapjoyEvent::fromJson(offerWall.toJsonText());
    ASSERT_TRUE(tjBack);
    EXPECT_EQ(tjBack->name(), "Coins");
    EXPECT_EQ(tjBack->param1(), "0.5");
    EXPECT_FALSE(tjBack->param2());
    EXPECT_EQ(tjBack->values(), "quantity=3");
    EXPECT_EQ(tjBack->importance(), 3);
}

// Only the two naming members are required: category and action for mobile, name and category for
// the offer wall.
TEST(ProviderRecords, MissingMembersReadAsTheirDefaults) {
    const auto mobile = GAMEvent::fromJson(R"({"category":"c","action":"a"})");
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->importance(), 0);
    EXPECT_FALSE(mobile->label());
    EXPECT_TRUE(std::isnan(mobile->value()));
    // Absent params read as a JSON null, not as an empty object.
    EXPECT_TRUE(mobile->params().is_null());
    const auto offerWall = TapjoyEvent::fromJson(R"({"name":"n","category":"c"})");
    ASSERT_TRUE(offerWall);
    EXPECT_EQ(offerWall->importance(), 0);
    EXPECT_TRUE(offerWall->values().is_null());
}

TEST(ProviderRecords, TextsThatAreNoRecordReadAsNone) {
    // Web and mobile records share these rules: category, action and label must be strings and
    // value a number. importance must be a whole number in range: 1.5 has a fraction, and
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold.
    const char* const webAndMobile[] = {
        "",
        "not json",
        R"(["category","action"])",
        R"({"action":"a"})",
        R"({"category":1,"action":"a"})",
        R"({"category":"c","action":"a","label":5})",
        R"({"category":"c","action":"a","value":"1"})",
        R"({"category":"c","action":"a","importance":1.5})",
        R"({"category":"c","action":"a","importance":4294967296})",
    };
    for (const char* text : webAndMobile) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GAEvent::fromJson(text));
        EXPECT_FALSE(GAMEvent::fromJson(text));
    }
    EXPECT_FALSE(GAMEvent::fromJson(R"({"category":"c","action":"a","params":[1]})"));
    EXPECT_TRUE(GAEvent::fromJson(R"({"category":"c","action":"a","params":[1]})"));  // not a web member
    // The cases are an unterminated text, a missing name, a number as param1 and a quoted
    // importance.
    for (const char* text : {"{", R"({"category":"c"})", R"({"name":"n","category":"c","param1":1})",
                             R"({"name":"n","category":"c","importance":"0"})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TapjoyEvent::fromJson(text));
    }
}

}  // namespace
}  // namespace converters_test

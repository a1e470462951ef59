/*
 * Drives the three provider converters from makeProviders() with purchases and custom events and
 * checks the payload they hand back. The success and conversion tests feed the payload returned by
 * one converter into the next, so each provider's record lands beside those written before it.
 * ScriptedConverter stands in for the application's conversion hook: its answer function decides
 * the conversion and its asked list keeps the calls. Trace lines are read through a TraceCapture,
 * which has to exist before the converters are called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConverterWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/CustomEventConversion.hpp"
#include "services/analytics/ICustomEventConverter.hpp"
#include "services/analytics/sdk/TransactionResult.hpp"

namespace converters_test {
namespace {

using nlohmann::json;
using services::analytics::CustomEventConversion;
using services::analytics::CustomEventConversionParam;
namespace sdk = services::analytics::sdk;

const sdk::ItemInfo kCoins{"coins-key", "Coins", "pack", 3};
const sdk::PriceInfo kPrice{0.5, 0.5, 0, "EUR"};

// A cancelled, failed, result-less or absent transaction adds nothing to the payload, whichever
// provider is asked. The failure is still traced, in words that name the provider.
TEST(ConverterPurchase, OnlyASucceededTransactionGivesARecord) {
    struct Case {
        const char* name;
        // An absent transaction and a transaction with a null result are separate cases; both
        // count as a failed purchase.
        std::optional<sdk::TransactionInfo> transaction;
    };
    const Case cases[] = {
        {"Cancel", sdk::TransactionInfo{"t", "store", &sdk::TransactionResult::Cancel()}},
        {"FailPayment", sdk::TransactionInfo{"t", "store", &sdk::TransactionResult::FailPayment()}},
        {"FailTechnical", sdk::TransactionInfo{"t", "store", &sdk::TransactionResult::FailTechnical()}},
        {"no result", sdk::TransactionInfo{"t", "store", nullptr}},
        {"no transaction", std::nullopt},
    };
    // Matched by index with makeProviders(), so the rows must keep its order. The keys are only
    // labels here; the check reads the text.
    const std::pair<std::string_view, const char*> failedLines[] = {
        {"gaEvent", "4: Log :  --- GA converter. Purchase was failed"},
        {"tjEvent", "4: Log :  --- Tapjoy converter. Purchase was failed"},
        {"gamEvent", "4: Log :  --- GAM converter. Purchase was failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto providers = makeProviders();
        for (std::size_t i = 0; i < providers.size(); ++i) {
            SCOPED_TRACE(std::string(providers[i].key));
            // Opened anew for each provider, so the first captured line belongs to this provider's
            // first call.
            platform::trace::TraceCapture trace;
            // The earlier gaEvent shows that a failed purchase neither overwrites nor removes a
            // record that is already there.
            const Payload given = {{"common", "c"}, {"gaEvent", "earlier"}};
            // The given payload comes back equal as a whole. The next call passes no payload and
            // gets a JSON null, not an empty object.
            EXPECT_EQ(providers[i].converter->purchase(c.transaction, kCoins, kPrice, std::nullopt, given), given);
            // Item and price are not read for a failed purchase.
            EXPECT_EQ(providers[i].converter->purchase(c.transaction, std::nullopt, std::nullopt), nullptr);
            // One line for each of the two purchase calls above. The ASSERT stops the test before
            // a missing line is indexed.
            ASSERT_EQ(trace.lines().size(), 2u);
            EXPECT_EQ(trace.lines()[0], failedLines[i].second);
        }
    }
}

// Runs one purchase through the converters in turn. isPurchase is a single object member, so a
// second converter setting it leaves the size unchanged.
TEST(ConverterPurchase, ASucceededPurchaseTracesAndIsFlaggedOnceForMobileAndOfferWall) {
    platform::trace::TraceCapture trace;
    Payload payload = Payload::object();
    const sdk::TransactionInfo done{"t", "store", &sdk::TransactionResult::Success()};
    for (const auto& provider : makeProviders())
        payload = provider.converter->purchase(done, kCoins, kPrice, std::nullopt, payload);
    EXPECT_EQ(payload.at("isPurchase"), true);
    EXPECT_EQ(payload.size(), 4u);  // three records and the one flag
    const std::vector<std::string> traced(trace.lines().begin(), trace.lines().end());
    EXPECT_EQ(traced[0], "4: Log :  --- GA converter. Purchase succeeed");
    EXPECT_EQ(traced[1], "4: Log :  --- Tapjoy converter. Purchase. Price=0.5, currency=EUR");
    // The line at index 2, between the offer-wall and the mobile line, is not compared here.
    EXPECT_EQ(traced[3], "4: Log :  --- GAM converter. Purchase. Price=0.5, currency=EUR");
}

/// Answers each provider from a table and remembers what it was asked.
class ScriptedConverter : public services::analytics::ICustomEventConverter {
public:
    // Holds owned copies, because the views and the payload reference given to convertCustomEvent
    // need not outlive the call.
    struct Asked {
        std::string eventName, eventCategory, providerId;
        json payload;
    };
    // Must be set before the first conversion: calling an empty std::function throws
    // std::bad_function_call.
    std::function<std::optional<CustomEventConversion>(std::string_view providerId)> answer;
    std::vector<Asked> asked;

    std::optional<CustomEventConversion> convertCustomEvent(std::string_view eventName, std::string_view eventCategory,
                                                            const nlohmann::ordered_json& payload,
                                                            std::string_view providerId) override {
        // The payload goes through text from ordered_json to plain json, whose objects compare
        // without regard to insertion order. The call is recorded before the answer is made, so it
        // is kept even if answer throws.
        asked.push_back(
            {std::string(eventName), std::string(eventCategory), std::string(providerId), json::parse(payload.dump())});
        return answer(providerId);
    }
};

// Gives the event the fixed name "renamed", by which a test can tell a conversion from the plain
// mapping.
CustomEventConversion conversion(const std::string& category, std::vector<CustomEventConversionParam> params) {
    CustomEventConversion c("renamed", category);
    // A parameter built without a number passes NaN on here, so it does not turn into a 0 on the
    // way.
    for (const auto& p : params) c.addEventParam(p.valueAsString(), p.valueAsNumber());
    return c;
}

// Shows which part of each parameter a provider uses. The web record takes its label from the
// first text and its value from the second number, the offer wall takes both texts, and the mobile
// record files the texts under param0 and param1.
TEST(ConverterCustom, ConversionsWithNoneOneAndTwoParameters) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const char* category;
        std::vector<CustomEventConversionParam> params;
        json webLabel, webValue, offerWall1, offerWall2, mobileParams;
    };
    // In the case "one" the number 1 appears nowhere, because the web value is read from the
    // second parameter and there is none. In the case "two" the web record gets the label "first"
    // and the value 2.5. A NaN as the second number ends up as null.
    const Case cases[] = {
        {"none", "myCategory", {}, nullptr, nullptr, nullptr, nullptr, json::object()},
        {"one",
         "myCategory",
         {CustomEventConversionParam("first", 1)},
         "first",
         nullptr,
         "first",
         nullptr,
         {{"param0", "first"}}},
        {"two",
         "myCategory",
         {CustomEventConversionParam("first", 1), CustomEventConversionParam("second", 2.5)},
         "first",
         2.5,
         "first",
         "second",
         {{"param0", "first"}, {"param1", "second"}}},
        {"two, the second without a number",
         "purchase",
         {CustomEventConversionParam("first"), CustomEventConversionParam("second", kNaN)},
         "first",
         nullptr,
         "first",
         "second",
         {{"param0", "first"}, {"param1", "second"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto custom = std::make_shared<ScriptedConverter>();
        // Captures the case by reference, which holds because the converters are used only within
        // this iteration.
        custom->answer = [&](std::string_view) { return conversion(c.category, c.params); };
        Payload payload = Payload::object();
        for (const auto& provider : makeProviders()) {
            // The hook is a setting of each converter, so it has to be installed on every one
            // before its customEvent call.
            provider.converter->setCustomEventConverter(custom);
            payload = provider.converter->customEvent("levelQuit", true, payload, 4);
        }
        EXPECT_EQ(record(payload, "gaEvent"), json({{"category", c.category},
                                                    {"action", "renamed"},
                                                    {"label", c.webLabel},
                                                    {"value", c.webValue},
                                                    {"importance", 4}}));
        // values stays null, since the two texts go to param1 and param2 and their numbers are not
        // used.
        EXPECT_EQ(record(payload, "tjEvent"), json({{"name", "renamed"},
                                                    {"category", c.category},
                                                    {"param1", c.offerWall1},
                                                    {"param2", c.offerWall2},
                                                    {"values", nullptr},
                                                    {"importance", 4}}));
        // label and value stay null even when there are parameters. The texts go to params, which
        // is an empty object and not null when there are none.
        EXPECT_EQ(record(payload, "gamEvent"), json({{"category", c.category},
                                                     {"action", "renamed"},
                                                     {"label", nullptr},
                                                     {"value", nullptr},
                                                     {"importance", 4},
                                                     {"params", c.mobileParams}}));
        // A converted category "purchase" flags the payload, as a purchase does.
        EXPECT_EQ(payload.contains("isPurchase"), std::string(c.category) == "purchase");
    }
}

// Checks who is asked, in which order and with what. A converter that gets no conversion falls
// back to the event's own name and the category "custom".
TEST(ConverterCustom, EachProviderIsAskedWithItsIdAndThePayloadSoFar) {
    auto custom = std::make_shared<ScriptedConverter>();
    // Only the offer wall gets a conversion; the others take the plain mapping.
    custom->answer = [](std::string_view providerId) -> std::optional<CustomEventConversion> {
        if (providerId == "Tapjoy") return CustomEventConversion("tjName", "purchase");
        return std::nullopt;
    };
    // Passed along through the loop, so the hook sees it grow: first only "common", by the third
    // call also gaEvent, tjEvent and the flag.
    Payload payload = {{"common", "c"}};
    for (const auto& provider : makeProviders()) {
        provider.converter->setCustomEventConverter(custom);
        payload = provider.converter->customEvent("soundOff", true, payload);
    }
    ASSERT_EQ(custom->asked.size(), 3u);
    // These ids differ from the payload keys such as gaEvent. A hook that picks providers has to
    // compare with exactly these spellings.
    const char* ids[] = {"GoogleAnalytic", "Tapjoy", "GoogleAnalyticMobile"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(custom->asked[i].providerId, ids[i]);
        EXPECT_EQ(custom->asked[i].eventName, "soundOff");
        EXPECT_EQ(custom->asked[i].eventCategory, "custom");
    }
    EXPECT_EQ(custom->asked[0].payload, json({{"common", "c"}}));
    const auto& lastSeen = custom->asked[2].payload;
    EXPECT_TRUE(lastSeen.contains("gaEvent"));
    EXPECT_TRUE(lastSeen.contains("tjEvent"));
    EXPECT_EQ(lastSeen.at("isPurchase"), true);  // a converted category "purchase" flags the payload

    EXPECT_EQ(record(payload, "gaEvent").at("action"), "soundOff");
    EXPECT_EQ(record(payload, "tjEvent").at("name"), "tjName");
    EXPECT_EQ(record(payload, "gamEvent").at("category"), "custom");

    // Cleared again: the plain mapping without asking.
    for (const auto& provider : makeProviders()) {
        // Installing the hook and then passing nullptr shows that null removes it. The count of 3
        // from the first loop must therefore not grow.
        provider.converter->setCustomEventConverter(custom);
        provider.converter->setCustomEventConverter(nullptr);
        (void)provider.converter->customEvent("soundOn");
    }
    EXPECT_EQ(custom->asked.size(), 3u);
}

TEST(ConverterCustom, AParameterKeepsWhatItWasBuiltWith) {
    const CustomEventConversionParam textOnly("a");
    EXPECT_FALSE(textOnly.isNumber());
    // NaN is unequal to itself, so EXPECT_EQ could not be used for this check.
    EXPECT_TRUE(std::isnan(textOnly.valueAsNumber()));
    // Zero is a real number and not a missing one: isNumber() has to tell 0 from NaN.
    const CustomEventConversionParam both("b", 0);
    EXPECT_TRUE(both.isNumber());
    EXPECT_EQ(both.valueAsNumber(), 0);
    EXPECT_EQ(both.valueAsString(), "b");

    CustomEventConversion c("name", "category");
    EXPECT_TRUE(c.eventParams().empty());
    // Parameters keep the order in which they were added. That matters because the records use
    // them by position.
    c.addEventParam("x");
    c.addEventParam("y", 2);
    ASSERT_EQ(c.eventParams().size(), 2u);
    EXPECT_EQ(c.eventParams()[0].valueAsString(), "x");
    EXPECT_EQ(c.eventParams()[1].valueAsNumber(), 2);
}

}  // namespace
}  // namespace converters_test

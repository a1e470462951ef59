/*
 * Holds three analytics converters to the exact records they write. A table pairs a call for each
 * operation with three expected JSON records, and one test runs all rows through all converters.
 * Since a record is stored as JSON text under the provider's own key, the tests parse it back
 * before comparing, so member order does not matter. The remaining tests cover dates, number text,
 * absent, reused and shared payloads, trace lines and missing arguments. Expected dates depend on
 * the process's time zone, which a scoped object sets and restores around the calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ConverterWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/EndState.hpp"
#include "services/analytics/sdk/Gender.hpp"
#include "services/analytics/sdk/TransactionResult.hpp"

namespace converters_test {
namespace {

using nlohmann::json;
namespace sdk = services::analytics::sdk;

// Differs from the defaults seen below, 0 for a page view and 2 for an activity, so a converter
// that ignored the importance it was given would fail the table.
constexpr std::int32_t kImportance = 7;
// Stands for a value with no meaning as a number or date. The converters are expected to write it
// as "NaN" or "Invalid Date" and not to throw.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2026-12-29T23:00:00Z: already the 30th at +05:30, still the 29th at -03:00.
constexpr double kLateOn29th = 1798585200000.0;

// Expected web record. A label or value that is not given stays in the record as null, and the
// comparison tells a null member from an absent one, so a converter that drops empty members
// fails.
json ga(std::string category, std::string action, json label = nullptr, json value = nullptr,
        std::int32_t importance = kImportance) {
    // The JSON library makes an object of this list because each element is a pair that starts
    // with a string; otherwise the result would be an array.
    return {{"category", category}, {"action", action}, {"label", label}, {"value", value}, {"importance", importance}};
}
// Expected mobile record: the web layout with one more member, params, which is present even when
// null.
json gam(std::string category, std::string action, json label = nullptr, json value = nullptr, json params = nullptr,
         std::int32_t importance = kImportance) {
    json record = ga(std::move(category), std::move(action), std::move(label), std::move(value), importance);
    record["params"] = std::move(params);
    return record;
}
// Expected offer wall record. The operation goes into name, where the other two use action, and
// details go into two parameters as text: a score of 3 is expected as "3". Quantities appear as
// text such as "quantity=3", in values or in a parameter, depending on the operation.
json tj(std::string name, std::string category, json param1 = nullptr, json param2 = nullptr, json values = nullptr,
        std::int32_t importance = kImportance) {
    return {{"name", name},     {"category", category}, {"param1", param1},
            {"param2", param2}, {"values", values},     {"importance", importance}};
}

// The four fields hold different values, so a converter that mixed them up would show it: the
// records take "Coins", "pack" and 3 from here, and the offer wall's inventory record also takes
// "coins-key".
sdk::ItemInfo coins() {
    return {"coins-key", "Coins", "pack", 3};
}
// Keeps the address of the result, not a copy, so the argument has to live until the converter has
// read the returned value. Used inside a single call expression, as in the rows, that holds even
// for a temporary.
sdk::TransactionInfo transactionWith(const sdk::TransactionResult& result) {
    return {"t-1", "store", &result};
}

// One table line: the call, the record expected from each of the three converters, and which
// marker keys should appear beside it. The caller's payload is left as a parameter so the test can
// supply its own.
struct Row {
    const char* operation;
    std::function<Payload(IAnalyticEventConverter&, Payload)> call;
    json web;
    json offerWall;
    json mobile;
    // Expects the isPageView marker, which the mobile converter alone adds.
    bool pageView = false;
    // Expects the isPurchase marker, which the offer wall and mobile converters add and the web
    // converter does not.
    bool purchase = false;
};

// To add a row, give all three records, null members included through the helpers' defaults.
// Several operations have two rows so that both forms of an optional argument are covered, such as
// a game mode given and left out.
std::vector<Row> rows() {
    // The functions are called after this one has returned, so they capture by value; a reference
    // to this local would dangle.
    const auto imp = kImportance;
    return {
        {"userIdentity", [=](auto& c, Payload p) { return c.userIdentity("id-1", "facebook", p, imp); },
         ga("identy", "userIdenty"), tj("userIdenty", "identy", "id-1", "facebook"),
         gam("identy", "userIdenty", nullptr, 0, {{"identity", "id-1"}, {"identityProvider", "facebook"}})},
        {"beginSession", [=](auto& c, Payload p) { return c.beginSession(p, imp); }, ga("session", "beginSession"),
         tj("beginSession", "session"), gam("session", "beginSession")},
        {"endSession", [=](auto& c, Payload p) { return c.endSession(p, imp); }, ga("session", "endSession"),
         tj("endSession", "session"), gam("session", "endSession")},
        {"beginGamePlay",
         [=](auto& c, Payload p) { return c.beginGamePlay("gp-1", "Stage_0", true, "Stage", std::nullopt, p, imp); },
         ga("gameplay", "beginGameplay"), tj("beginGameplay", "gameplay", "Stage_0", "true"),
         gam("gameplay", "beginGameplay", nullptr, 0,
             {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"gameMode", "Stage"}, {"gameSubMode", nullptr}})},
        {"beginGamePlay not a replay",
         [=](auto& c, Payload p) { return c.beginGamePlay("gp-1", "Stage_0", false, std::nullopt, "sub", p, imp); },
         ga("gameplay", "beginGameplay"), tj("beginGameplay", "gameplay", "Stage_0", "false"),
         gam("gameplay", "beginGameplay", nullptr, 0,
             {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"gameMode", nullptr}, {"gameSubMode", "sub"}})},
        {"pauseGamePlay", [=](auto& c, Payload p) { return c.pauseGamePlay("gp-1", "Stage_0", 3, p, imp); },
         ga("gameplay", "pauseGameplay"), tj("pauseGameplay", "gameplay", "Stage_0", "3"),
         gam("gameplay", "pauseGameplay", nullptr, 0, {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"score", 3}})},
        {"resumeGamePlay",
         [=](auto& c, Payload p) { return c.resumeGamePlay("gp-1", "Stage_0", "Stage", "sub", p, imp); },
         ga("gameplay", "resumeGameplay"), tj("resumeGameplay", "gameplay", "Stage_0", "Stage"),
         gam("gameplay", "resumeGameplay", nullptr, 0,
             {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"gameMode", "Stage"}})},
        {"resumeGamePlay without a mode",
         [=](auto& c, Payload p) { return c.resumeGamePlay("gp-1", "Stage_0", std::nullopt, std::nullopt, p, imp); },
         ga("gameplay", "resumeGameplay"), tj("resumeGameplay", "gameplay", "Stage_0", nullptr),
         gam("gameplay", "resumeGameplay", nullptr, 0,
             {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"gameMode", nullptr}})},
        {"endGamePlay",
         [=](auto& c, Payload p) { return c.endGamePlay("gp-1", "Stage_0", 0.5, &sdk::EndState::Succeeded(), p, imp); },
         ga("gameplay", "endGameplay"), tj("endGameplay", "gameplay", "Stage_0", "Succeeded"),
         gam("gameplay", "endGameplay", nullptr, 0,
             {{"gamePlayId", "gp-1"}, {"level", "Stage_0"}, {"score", 0.5}, {"endState", "Succeeded"}})},
        {"pageView", [=](auto& c, Payload p) { return c.pageView("LevelSelectPanel", "ga-page", 4, p, imp); },
         ga("pageView", "pageView LevelSelectPanel"), tj("pageView LevelSelectPanel", "pageView"),
         gam("pageView", "LevelSelectPanel"), true},
        {"purchase",
         [=](auto& c, Payload p) {
             // The three records keep different parts of one purchase: the web record has just the
             // item and its quantity, the offer wall has the price as the text "0.5", and the
             // mobile record has it as the number 0.5. The "shop" argument appears in none of
             // them.
             return c.purchase(transactionWith(sdk::TransactionResult::Success()), coins(),
                               sdk::PriceInfo{0.5, 0.5, 0, "EUR"}, "shop", p, imp);
         },
         ga("purchase", "item=Coins", "quantity", 3), tj("Coins", "purchase", "0.5", "EUR", "quantity=3"),
         gam("purchase", "Coins", nullptr, nullptr, {{"price", 0.5}, {"currencyCode", "EUR"}, {"quantity", 3}}), false,
         true},
        {"purchase without a currency",
         [=](auto& c, Payload p) {
             // A whole price has to come out as "2" in the offer wall's text, not "2.0". The
             // missing currency is written as null instead of being left out. In the mobile record
             // the comparison is numeric, so 2 and 2.0 would be equal there.
             return c.purchase(transactionWith(sdk::TransactionResult::Success()), coins(),
                               sdk::PriceInfo{2, 2, 0, std::nullopt}, std::nullopt, p, imp);
         },
         ga("purchase", "item=Coins", "quantity", 3), tj("Coins", "purchase", "2", nullptr, "quantity=3"),
         gam("purchase", "Coins", nullptr, nullptr, {{"price", 2}, {"currencyCode", nullptr}, {"quantity", 3}}), false,
         true},
        {"purchaseVirtual",
         [=](auto& c, Payload p) {
             // The transaction is not looked at.
             return c.purchaseVirtual(transactionWith(sdk::TransactionResult::Cancel()), coins(),
                                      sdk::ItemInfo{"gem-key", "Gem", "currency", 9}, std::nullopt, p, imp);
         },
         ga("purchaseVirtual", "item=Coins", "quantity", 3), tj("Coins", "purchaseVirtual", "quantity=3"),
         gam("purchaseVirtual", "Coins", "quantity", 3, {{"name", "Coins"}, {"quantity", 3}, {"type", "pack"}})},
        {"adImpression", [=](auto& c, Payload p) { return c.adImpression("AdMob", "320x50", "banner", p, imp); },
         ga("ad", "impression. adProvider=AdMob"), tj("impression. adProvider=AdMob", "ad", "320x50", "banner"),
         gam("ad", "impression. adProvider=AdMob", "320x50", 0)},
        {"adClick", [=](auto& c, Payload p) { return c.adClick("AdMob", "320x50", "banner", p, imp); },
         ga("ad", "click. adProvider=AdMob"), tj("click. adProvider=AdMob", "ad", "320x50", "banner"),
         gam("ad", "click. adProvider=AdMob", "320x50", 0)},
        {"customEvent", [=](auto& c, Payload p) { return c.customEvent("startedLevel_Stage_0", false, p, imp); },
         ga("custom", "startedLevel_Stage_0"), tj("startedLevel_Stage_0", "custom"),
         gam("custom", "startedLevel_Stage_0")},
        {"inventoryUpdate", [=](auto& c, Payload p) { return c.inventoryUpdate(coins(), std::nullopt, p, imp); },
         ga("inventory", "update. Item=Coins", "quantity", 3),
         tj("update. Item=Coins", "inventory", "quantity=3", "coins-key"),
         gam("inventory", "update. Item=Coins", "quantity", 3, {{"name", "Coins"}, {"quantity", 3}})},
        {"userGender", [=](auto& c, Payload p) { return c.userGender(&sdk::Gender::Female(), p, imp); },
         ga("userInfo", "userGender=Female"), tj("userGender=Female", "userInfo", "Female"),
         gam("userInfo", "userGender=Female", "Female", 0)},
        {"userDateOfBirth", [=](auto& c, Payload p) { return c.userDateOfBirth(kLateOn29th, p, imp); },
         ga("userInfo", "userDateOfBirth=Wed Dec 30 2026"),
         tj("userDateOfBirth=Wed Dec 30 2026", "userInfo", "Wed Dec 30 04:30:00 GMT+0530 2026"),
         gam("userInfo", "userDateOfBirth=Wed Dec 30 2026", "Wed Dec 30 04:30:00 GMT+0530 2026", 0)},
        {"userLocation", [=](auto& c, Payload p) { return c.userLocation("Berlin", p, imp); },
         ga("userInfo", "location=Berlin"), tj("location=Berlin", "userInfo", "Berlin"),
         gam("userInfo", "location=Berlin", "Berlin", 0)},
        {"userLocationByGPS", [=](auto& c, Payload p) { return c.userLocationByGPS(52.5, 13, 10, p, imp); },
         ga("userInfo", "locationByGPS. lat=52.5, long=13"), tj("locationByGPS", "userInfo", "52.5", "13"),
         gam("userInfo", "locationByGPS", nullptr, 0, {{"latitude", 52.5}, {"longitude", 13}})},
        {"error", [=](auto& c, Payload p) { return c.error("boom", nullptr, p, imp); }, ga("error", "message=boom"),
         tj("message=boom", "error"), gam("error", "message=boom")},
        {"awardEarned", [=](auto& c, Payload p) { return c.awardEarned("gold", p, imp); }, ga("award", "award=gold"),
         tj("award=gold", "award"), gam("award", "award=gold")},
        {"activity at its default importance", [](auto& c, Payload p) { return c.activity(p); },
         ga("activity", "activity", nullptr, nullptr, 2), tj("activity", "activity", nullptr, nullptr, nullptr, 2),
         gam("activity", "activity", nullptr, nullptr, nullptr, 2)},
    };
}

// Three things are checked for each pair of row and provider: the record itself, the caller's own
// keys, and the total number of keys, which catches any extra one.
TEST(ConverterTable, EachOperationWritesEachProvidersRecordAndLeavesTheCallersKeys) {
    // The birth date row needs this zone. POSIX zone strings count westward, so "-05:30" lies east
    // of Greenwich, and 23:00 UTC on the 29th becomes 04:30 on the 30th.
    ScopedZone zone("XST-05:30");
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.operation);
        for (const auto& provider : makeProviders()) {
            SCOPED_TRACE(std::string(provider.key));
            // The second key is the web converter's own. It lets the test see that this converter
            // replaces an earlier record, while the other two pass it through untouched.
            const Payload given = {{"caller", "kept"}, {"gaEvent", "earlier"}};
            const Payload out = row.call(*provider.converter, given);
            // Any key other than the first two selects the mobile record, so a fourth provider
            // would need its own branch here.
            const json& expected = provider.key == "gaEvent"   ? row.web
                                   : provider.key == "tjEvent" ? row.offerWall
                                                               : row.mobile;
            EXPECT_EQ(record(out, provider.key), expected);
            EXPECT_EQ(out.at("caller"), "kept");
            // For the web converter this key now holds the new record, which was compared above.
            if (provider.key != "gaEvent") {
                EXPECT_EQ(out.at("gaEvent"), "earlier");
            }
            // Checked in both directions: the marker has to be there for this row and provider,
            // and absent everywhere else.
            EXPECT_EQ(out.contains("isPageView"), row.pageView && provider.key == "gamEvent");
            EXPECT_EQ(out.contains("isPurchase"), row.purchase && provider.key != "gaEvent");
            if (out.contains("isPurchase")) {
                EXPECT_EQ(out.at("isPurchase"), true);
            }
            if (out.contains("isPageView")) {
                EXPECT_EQ(out.at("isPageView"), true);
            }
            // The web converter adds no key of its own because the payload already held it. For a
            // purchase the web result keeps 2 keys, while the offer wall's has 4: the 2 given, its
            // record and isPurchase.
            const std::size_t added = (provider.key == "gaEvent" ? 0 : 1) + (out.contains("isPageView") ? 1 : 0) +
                                      (out.contains("isPurchase") ? 1 : 0);
            EXPECT_EQ(out.size(), given.size() + added);
        }
    }
}

// The date appears in two forms: a short one inside the mobile action, and a full one with time
// and offset as the mobile label and the offer wall's first parameter.
TEST(ConverterTable, DatesAreLocalWithTheZoneWrittenAsGmtAndFourDigits) {
    struct Case {
        const char* zone;
        double when;
        const char* date;
        const char* full;
    };
    // Signs are reversed between the zone string and the output: "YST+03:00" gives GMT-0300, so
    // 23:00 UTC becomes 20:00 on the same day. The January case shows that the day is not padded
    // ("5") while hours, minutes and seconds are ("08:07:09").
    const Case cases[] = {
        {"XST-05:30", kLateOn29th, "Wed Dec 30 2026", "Wed Dec 30 04:30:00 GMT+0530 2026"},
        {"YST+03:00", kLateOn29th, "Tue Dec 29 2026", "Tue Dec 29 20:00:00 GMT-0300 2026"},
        {"UTC0", 1799136429000.0, "Tue Jan 5 2027", "Tue Jan 5 08:07:09 GMT+0000 2027"},
        {"UTC0", kNaN, "Invalid Date", "Invalid Date"},
    };
    // Both converters are created once, before any zone is set, so the expected texts come out
    // only if the zone is looked up at the time of the call.
    services::analytics::gamobile::GAMEventConverter mobile;
    services::analytics::tapjoy::TapjoyEventConverter offerWall;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Lives for one pass of the loop, so the former zone is back before the next case sets its
        // own.
        ScopedZone zone(c.zone);
        const auto rec = record(mobile.userDateOfBirth(c.when), "gamEvent");
        EXPECT_EQ(rec.at("action"), std::string("userDateOfBirth=") + c.date);
        EXPECT_EQ(rec.at("label"), c.full);
        EXPECT_EQ(record(offerWall.userDateOfBirth(c.when), "tjEvent").at("param1"), c.full);
    }
}

TEST(ConverterTable, NumbersBecomeTheirShortestText) {
    struct Case {
        double number;
        const char* text;
    };
    // These cases rule out the usual C formatting: "%g" would turn 123456789012 into 1.23457e+11
    // and 1e-7 into 1e-07. Large exponents carry a plus sign, as in "1e+21".
    const Case cases[] = {{3, "3"},         {0.5, "0.5"},
                          {1e21, "1e+21"},  {kNaN, "NaN"},
                          {-0.25, "-0.25"}, {123456789012.0, "123456789012"},
                          {1e-7, "1e-7"},   {0.1 + 0.2, "0.30000000000000004"}};
    services::analytics::ga::GoogleAnalyticEventConverter web;
    services::analytics::tapjoy::TapjoyEventConverter offerWall;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same numbers go through two converters and two places, a parameter of its own and
        // the middle of a sentence, so both have to follow the same rule.
        EXPECT_EQ(record(offerWall.pauseGamePlay("gp", "L", c.number), "tjEvent").at("param2"), c.text);
        EXPECT_EQ(record(web.userLocationByGPS(c.number, 1, 0), "gaEvent").at("action"),
                  std::string("locationByGPS. lat=") + c.text + ", long=1");
    }
}

// A converter called without a payload has to create an object itself, not return null or fail on
// adding its key.
TEST(ConverterPayload, NoPayloadGivesANewObjectWithOnlyTheProvidersKey) {
    for (const auto& provider : makeProviders()) {
        SCOPED_TRACE(std::string(provider.key));
        const Payload session = provider.converter->beginSession();
        ASSERT_TRUE(session.is_object());
        EXPECT_EQ(session.size(), 1u);
        EXPECT_TRUE(session.contains(provider.key));

        const Payload page = provider.converter->pageView("GamePanel");
        // The mobile converter's second key is the isPageView marker.
        EXPECT_EQ(page.size(), provider.key == "gamEvent" ? 2u : 1u);
        // No importance was passed, so this pins the default for page views.
        EXPECT_EQ(record(page, provider.key).at("importance"), 0);
    }
}

// The result of the first call is fed into the second. The converter's key is overwritten, not
// added to, so the session record is gone and two keys remain: the caller's and the provider's.
TEST(ConverterPayload, ASecondCallReplacesTheFirstRecordOnly) {
    for (const auto& provider : makeProviders()) {
        SCOPED_TRACE(std::string(provider.key));
        Payload payload = provider.converter->beginSession(Payload{{"caller", 1}});
        payload = provider.converter->awardEarned("gold", payload, 1000);
        EXPECT_EQ(payload.size(), 2u);
        const auto rec = record(payload, provider.key);
        EXPECT_EQ(rec.at("category"), "award");
        EXPECT_EQ(rec.at("importance"), 1000);  // stored like any other; the sender decides
    }
}

// Passes one payload from converter to converter, as a chain. No converter may remove what an
// earlier one wrote, so the end result has three records and the one marker, 4 keys.
TEST(ConverterPayload, AllThreeInManagerOrderShareOnePayload) {
    Payload payload = Payload::object();
    for (const auto& provider : makeProviders())
        payload = provider.converter->pageView("GamePanel", std::nullopt, -1, payload);
    EXPECT_TRUE(payload.contains("gaEvent"));
    EXPECT_TRUE(payload.contains("tjEvent"));
    EXPECT_TRUE(payload.contains("gamEvent"));
    EXPECT_TRUE(payload.contains("isPageView"));
    EXPECT_EQ(payload.size(), 4u);
}

TEST(ConverterPayload, TheShippedPageViewMatchesTheDocumentedExample) {
    services::analytics::gamobile::GAMEventConverter mobile;
    const Payload out = mobile.pageView("LevelSelectPanel", std::nullopt, -1, Payload::object());
    EXPECT_EQ(out.at("isPageView"), true);
    // The mobile action is the bare page name, without the "pageView " prefix that the web and
    // offer wall records carry. The -1 passed above appears nowhere in the record, and importance
    // takes its default of 0.
    EXPECT_EQ(record(out, "gamEvent"), gam("pageView", "LevelSelectPanel", nullptr, nullptr, nullptr, 0));
}

TEST(ConverterTrace, MobileAndOfferWallTraceTheStoredText) {
    // Declared before the converters run, because their lines are traced during the calls.
    platform::trace::TraceCapture trace;
    services::analytics::gamobile::GAMEventConverter mobile;
    services::analytics::tapjoy::TapjoyEventConverter offerWall;
    services::analytics::ga::GoogleAnalyticEventConverter web;
    const Payload m = mobile.beginSession();
    const Payload t = offerWall.beginSession();
    (void)web.beginSession();
    // Three calls but two lines: the web converter traces nothing.
    ASSERT_EQ(trace.lines().size(), 2u);
    // Compares with the stored text as it is, not parsed, so the line has to show exactly what
    // went into the payload, member order included.
    EXPECT_EQ(trace.lines()[0], "4: Log :  --- Google Analytics Mobile Converter.  GAM event payload string=" +
                                    m.at("gamEvent").get<std::string>());
    EXPECT_EQ(trace.lines()[1],
              "4: Log :  --- TapjoyConverter.  Tapjoy event payload string=" + t.at("tjEvent").get<std::string>());
}

// A converter throws std::invalid_argument when a value its record needs is missing, and works
// normally when its record does not use that value.
TEST(ConverterErrors, AMissingRecordArgumentThatARowReadsThrows) {
    struct Call {
        const char* name;
        // False where the web record has no place for the missing value: it holds neither an end
        // state nor a price. The offer wall and mobile records use the missing value in all of
        // these calls.
        bool webReadsIt;
        std::function<Payload(IAnalyticEventConverter&)> call;
    };
    const Call calls[] = {
        {"endGamePlay", false, [](auto& c) { return c.endGamePlay("gp", "L", 1, nullptr); }},
        {"userGender", true, [](auto& c) { return c.userGender(nullptr); }},
        {"purchase item", true,
         [](auto& c) {
             // The price is given, though empty, so the missing item is what the exception has to
             // come from.
             return c.purchase(transactionWith(sdk::TransactionResult::Success()), std::nullopt, sdk::PriceInfo{});
         }},
        {"purchase price", false,
         [](auto& c) { return c.purchase(transactionWith(sdk::TransactionResult::Success()), coins(), std::nullopt); }},
        {"purchaseVirtual", true, [](auto& c) { return c.purchaseVirtual(std::nullopt, std::nullopt, coins()); }},
        {"inventoryUpdate", true, [](auto& c) { return c.inventoryUpdate(std::nullopt); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        for (const auto& provider : makeProviders()) {
            SCOPED_TRACE(std::string(provider.key));
            // The web converter has to succeed here, not merely avoid this one exception: its
            // record must be in the result.
            if (provider.key == "gaEvent" && !c.webReadsIt) {
                EXPECT_TRUE(c.call(*provider.converter).contains("gaEvent"));
            } else {
                EXPECT_THROW(c.call(*provider.converter), std::invalid_argument);
            }
        }
    }
}

}  // namespace
}  // namespace converters_test

// The platform fake as a peer, spoken to with plain requests over the curl transport: its wrapper replies, logins,
// leaderboards, batches, the signatures it verifies and makes, its reply faults, and a request log without secrets.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakeServices.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using kit::PlatformFake;
using platform::net::HttpMethod;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

// The fake signs and verifies with this salt and the tests sign with it too, so the two sides
// agree. The fixed digests in the signature vectors and the JSON text of the tool test at the end
// depend on its exact characters, so a new value means new expectations there.
constexpr const char* kSalt = "TestSalt0123456789";
// Expected times are this number plus whatever a test has advanced the clock by. It is also the
// default ts of save(), and the signature vectors spell it out as text.
constexpr std::int64_t kStart = 1798761600000;  // the manual clock's wall start

// One server is shared by the suite, while gtest builds a new fixture for each test, so clock,
// fake and transport start afresh. The new fake is mounted on the same server each time, and a
// test's logins, boards and planned faults are expected to reach no further than that test.
class PlatformPeer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps gtest from running the test body, so no test goes on with an
        // unmounted fake or a server that did not start.
        ASSERT_TRUE(server_ != nullptr && server_->ok());
        fake_ = std::make_unique<PlatformFake>(clock_, PlatformFake::Config{.salt = kSalt});
        fake_->mountOn(*server_);
    }

    /// The whole reply body of one request, parsed (discarded when it is not JSON).
    Json send(const std::string& method, const Json& params, HttpMethod verb = HttpMethod::Post,
              std::string path = {}) {
        HttpRequest request;
        // A given path is used as it stands and the method name is then ignored; otherwise the
        // fake turns the method into its full path.
        request.url = server_->url(path.empty() ? fake_->pathOf(method) : path);
        request.method = verb;
        request.contentType = "application/json";
        if (verb == HttpMethod::Post) {
            request.body = params.dump();
        } else if (!params.empty()) {
            std::string query;
            // The first pair is joined with "?" and later ones with "&", so userId "a" and key
            // "coins" become "?userId=a&key=coins". Strings go in without their JSON quotes and
            // other values as JSON text. Nothing is percent-encoded here, so parameters of a GET
            // must be plain URL characters.
            for (const auto& [name, value] : params.items())
                query += (query.empty() ? "?" : "&") + name + "=" +
                         (value.is_string() ? value.get<std::string>() : value.dump());
            request.url += query;
        }
        HttpResponse reply;
        bool done = false;
        // The callback writes to locals of this function, so it must have run before send()
        // returns. The wait below allows 5 s against the transport's total limit of 3000 ms, which
        // leaves time for a timeout to be reported as a reply; keep the wait the longer of the
        // two.
        transport_.send(std::move(request), [&](const HttpResponse& r) {
            reply = r;
            done = true;
        });
        // The transport is pumped from inside the wait, since nothing else in the test drives it.
        server_->waitFor([&] { return done; }, std::chrono::steady_clock::now() + 5s, [&] { transport_.pump(); });
        EXPECT_TRUE(done);
        // Platform errors also come with status 200: refusals such as an unknown method or a bad
        // signature show in the record's ErrorCode, not in the HTTP status.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Json::parse(reply.body, nullptr, false);
    }

    /// The wrapper's record of a reply: the value of its one member.
    Json record(const std::string& method, const Json& params, HttpMethod verb = HttpMethod::Post) {
        // The name of the wrapper member is not checked, just that there is exactly one. A reply
        // of another shape has failed the test by then, and a null is returned if there is no
        // member to take.
        const Json reply = send(method, params, verb);
        EXPECT_TRUE(reply.is_object() && reply.size() == 1) << reply.dump();
        return reply.is_object() && !reply.empty() ? reply.begin().value() : Json();
    }

    // The social token need not be registered with setLogin first: the fake then picks a login
    // itself, which the batch test sees as "player-1". A reply without a token makes get() throw,
    // which ends the test.
    std::string login(const std::string& socialToken) {
        const Json r = record("User/Authenticate", {{"orvenaKey", "Soliva"},
                                                    {"externalUserAuthToken", socialToken},
                                                    {"authorizationKey", "fb"},
                                                    {"forceCreate", true}});
        return r["Result"]["AuthToken"].get<std::string>();
    }

    /// A "GameLeaderboard/Save" body signed as the client signs it.
    static Json save(const std::string& token, double value, bool replace, const std::string& division = "default",
                     const std::string& ts = std::to_string(kStart)) {
        // The signature covers value, isReplaceValue and ts, in that order, and leaves out the
        // keys, division and token. That lets a test swap the token and still get past the
        // signature check, while a changed value is refused. The value is a double, but 500.0
        // signs the same as 500.
        return {{"gameKey", "soliva"},
                {"gameDivision", division},
                {"value", value},
                {"isReplaceValue", replace},
                {"ts", ts},
                {"userAuthToken", token},
                {"sign", PlatformFake::signature({value, replace, ts}, kSalt)}};
    }

    static kit::KitServer* server_;
    // Declared before fake_, which is built with it, so the fake is destroyed first.
    platform::time::ManualClock clock_;
    std::unique_ptr<PlatformFake> fake_;
    // This initializer runs in the fixture's constructor, before SetUp checks server_, so it
    // relies on SetUpTestSuite having made the server. The PEM lets curl accept the certificate of
    // the kit server.
    platform::net::CurlHttpTransport transport_{
        platform::net::HttpLimits{.connectTimeoutMs = 3000, .totalTimeoutMs = 3000}, server_->authorityPem()};
};
kit::KitServer* PlatformPeer::server_ = nullptr;

// The digests are written out rather than computed. Other tests get their expected sign from the
// same signature() function as the fake, so a change in how values become text would pass there
// and shows up here.
TEST(PlatformSignature, TheVectorsOfThePeer) {
    struct Case {
        const char* name;
        std::vector<Json> values;
        const char* expected;
    };
    // Three rows share one digest: nulls and the text "null" are skipped, and 500.0 is written as
    // 500. The row with 0 guards against dropping a zero along with the nulls.
    const Case cases[] = {
        {"500, true, ts", {500, true, "1798761600000"}, "a9ca04e8578392784185667b7c6b4270"},
        {"null and \"null\" add nothing",
         {Json(), 500, "null", true, "1798761600000"},
         "a9ca04e8578392784185667b7c6b4270"},
        {"0 is kept", {0, false, "1798761600000"}, "18dd928da5b93fb8c94fedf65b9398e6"},
        {"a non-ASCII value as UTF-8", {"Gr\u00fc\u00dfe", "1798761600000"}, "21a4db4da19168d3e0cc6e87f31c005e"},
        {"a whole double has no point", {500.0, true, "1798761600000"}, "a9ca04e8578392784185667b7c6b4270"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformFake::signature(c.values, kSalt), c.expected) << c.name;
}

TEST_F(PlatformPeer, ServerTimePingAndTheWrapper) {
    // Moving the clock by 2500 ms shows that the time comes from the manual clock: 1798761600000
    // becomes "/Date(1798761602500+0000)/".
    clock_.advance(2500);
    const Json time = record("Misc/GetServerTime", Json::object(), HttpMethod::Get);
    EXPECT_EQ(time["ErrorCode"], 0);
    EXPECT_EQ(time["Result"], "/Date(" + std::to_string(kStart + 2500) + "+0000)/");

    EXPECT_EQ(record("Misc/Ping", Json::object(), HttpMethod::Get)["ErrorCode"], 0);
    // The same method in lower case must reach the same handler, so its path is matched without
    // regard to case.
    EXPECT_EQ(record("misc/ping", Json::object(), HttpMethod::Get)["ErrorCode"], 0) << "the game's ping address";
    // This address lies outside the service path, and its reply is checked just for being an
    // object, so send() is used and no wrapper is demanded.
    EXPECT_TRUE(send("", Json::object(), HttpMethod::Get, "/ping").is_object()) << "the default ping address";

    EXPECT_EQ(record("Nothing/Here", Json::object())["ErrorCode"], PlatformFake::kUnknownMethod);
    // The path segment after kServicePath is the product key. It is spelled out here because
    // pathOf() takes no key, and send() is used because record() takes no path.
    const Json wrongKey =
        send("", Json::object(), HttpMethod::Get, std::string(PlatformFake::kServicePath) + "Other/Misc/GetServerTime");
    EXPECT_EQ(wrongKey.begin().value()["ErrorCode"], PlatformFake::kWrongProductKey);
}

TEST_F(PlatformPeer, ALoginHandsOutAFreshTokenWithItsExpiry) {
    fake_->setLogin("social-a", "1001");
    const Json first = record("User/Authenticate", {{"orvenaKey", "Soliva"}, {"externalUserAuthToken", "social-a"}});
    ASSERT_EQ(first["ErrorCode"], 0) << first.dump();
    const std::string token = first["Result"]["AuthToken"].get<std::string>();
    // The shape is pinned at 32 lowercase hex digits; the signature test builds its unknown token
    // with the same length and alphabet.
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first["Result"]["IsNewUser"], true);
    // The clock has not moved since the start, so the expiry is exactly one hour after it:
    // 1798761600000 + 3600000 = 1798765200000.
    EXPECT_EQ(first["Result"]["ExpiresIn"]["DateTime"], PlatformFake::serverDate(kStart + 3'600'000));

    // The same social token means the same user, so IsNewUser turns false, yet each login gets a
    // token of its own and the count reaches 2.
    const Json again = record("User/Authenticate", {{"orvenaKey", "Soliva"}, {"externalUserAuthToken", "social-a"}});
    EXPECT_EQ(again["Result"]["IsNewUser"], false);
    EXPECT_NE(again["Result"]["AuthToken"], token);
    EXPECT_EQ(fake_->tokensHandedOut(), 2u);

    // The two refusals differ: the right product key without a social token is an undefined
    // session, while a wrong key is reported as such even though a social token is there.
    EXPECT_EQ(record("User/Authenticate", {{"orvenaKey", "Soliva"}})["ErrorCode"], PlatformFake::kSessionUndefined);
    EXPECT_EQ(record("User/Authenticate", {{"orvenaKey", "Other"}, {"externalUserAuthToken", "x"}})["ErrorCode"],
              PlatformFake::kWrongProductKey);
}

TEST_F(PlatformPeer, BoardsKeepTheBestPerGameKeyAndDivisionAndPagesComeBestFirst) {
    fake_->setLogin("sa", "a");
    fake_->setLogin("sb", "b");
    fake_->setLogin("sc", "c");
    const std::string a = login("sa");
    const std::string b = login("sb");
    const std::string c = login("sc");
    // The order matters. Login a saves 300 and then 200, which is lower and changes nothing; c
    // saves 400 and then 100 with isReplaceValue, which lowers the stored value to 100. The 900 of
    // b goes to another division and must not touch its 500.
    for (const Json& body : {save(a, 300, false), save(a, 200, false), save(b, 500, false), save(c, 400, false),
                             save(c, 100, true), save(b, 900, false, "egg")})
        EXPECT_EQ(record("GameLeaderboard/Save", body)["ErrorCode"], 0) << body.dump();
    EXPECT_EQ(fake_->best("soliva", "default", "a"), 300) << "a lower value leaves the best";
    EXPECT_EQ(fake_->best("soliva", "default", "c"), 100) << "isReplaceValue replaces";
    EXPECT_EQ(fake_->best("soliva", "egg", "b"), 900);
    EXPECT_EQ(fake_->best("soliva", "default", "b"), 500) << "divisions are kept apart";

    // The login "nobody" has no value on this board and gets no row, rather than a row with zero
    // or an error.
    const Json page = record("GameLeaderboard/GetPage", {{"gameKey", "soliva"},
                                                         {"gameDivision", "default"},
                                                         {"timeFrame", "all"},
                                                         {"pageSize", 30},
                                                         {"pageNumber", 0},
                                                         {"offset", 0},
                                                         {"logins", "a,b,c,nobody"},
                                                         {"authorizationKey", "fb"}});
    EXPECT_EQ(page["Result"], Json::parse(R"([{"Login":"b","Rank":1,"Value":500.0},
        {"Login":"a","Rank":2,"Value":300.0},{"Login":"c","Rank":3,"Value":100.0}])"));
    // Ranks are counted among the named logins: b leads the board with 500 but is not asked for,
    // so a has rank 1 with 300. The page size of 1 then cuts off c, and a request without
    // pageNumber gets the first page.
    const Json some = record("GameLeaderboard/GetPage",
                             {{"gameKey", "soliva"}, {"gameDivision", ""}, {"pageSize", 1}, {"logins", "c,a"}});
    EXPECT_EQ(some["Result"], Json::parse(R"([{"Login":"a","Rank":1,"Value":300.0}])"))
        << "only the named logins, one page, an empty division is \"default\"";
    // A board that nobody has saved to gives an empty list, not an error.
    EXPECT_EQ(record("GameLeaderboard/GetPage", {{"gameKey", "other"}, {"logins", "a"}})["Result"], Json::array());
}

TEST_F(PlatformPeer, SignedRequestsAndTokensAreVerified) {
    const std::string token = login("social");
    struct Case {
        const char* name;
        Json body;
        int code;
    };
    // Each bad body starts as a valid one and has one thing spoiled, so its code can be put down
    // to that one change.
    Json wrong = save(token, 500, true);
    wrong["sign"] = PlatformFake::signature({500, true, std::to_string(kStart)}, "AnotherSalt0000000");
    Json tampered = save(token, 500, true);
    tampered["value"] = 5000;
    Json missing = save(token, 500, true);
    missing.erase("sign");
    Json noTs = save(token, 500, true);
    noTs.erase("ts");
    // The token has the right shape but was not handed out, which has to be told apart from a
    // missing token. The signature still holds, as the token is not part of it.
    Json stranger = save(token, 500, true);
    stranger["userAuthToken"] = std::string(32, 'f');
    Json anonymous = save(token, 500, true);
    anonymous.erase("userAuthToken");
    // The row with ts "0" carries a signature that is correct for that ts and is refused all the
    // same, so a zero ts is turned down for itself.
    const Case cases[] = {
        {"signed as the peer signs", save(token, 500, true), 0},
        {"another salt", wrong, PlatformFake::kRefusedSignature},
        {"a value changed after signing", tampered, PlatformFake::kRefusedSignature},
        {"no sign", missing, PlatformFake::kRefusedSignature},
        {"ts 0", save(token, 500, true, "default", "0"), PlatformFake::kRefusedSignature},
        {"no ts", noTs, PlatformFake::kRefusedSignature},
        {"a token never handed out", stranger, PlatformFake::kSessionIncorrect},
        {"no token", anonymous, PlatformFake::kSessionUndefined},
    };
    for (const Case& c : cases) EXPECT_EQ(record("GameLeaderboard/Save", c.body)["ErrorCode"], c.code) << c.name;

    // Advancing by exactly the token's life is enough: a token counts as expired at its limit, not
    // one millisecond later. The save still carries the start time as its ts, and the answer is
    // about the session, not the signature.
    clock_.advance(static_cast<double>(PlatformFake::kTokenLifeMs));
    EXPECT_EQ(record("GameLeaderboard/Save", save(token, 500, true))["ErrorCode"], PlatformFake::kSessionExpired);
}

TEST_F(PlatformPeer, ABatchAnswersEachMethodAsItsSingleCallWould) {
    const std::string token = login("social");
    // Turns a plain parameter object into the batch form, a list of pairs: {"gameKey": "soliva"}
    // becomes [{"Name": "gameKey", "Value": "soliva"}]. Batch method names have no slash, as in
    // "GameLeaderboardSave" for "GameLeaderboard/Save".
    const auto method = [](const char* name, const Json& params) {
        Json list = Json::array();
        for (const auto& [key, value] : params.items()) list.push_back({{"Name", key}, {"Value", value}});
        return Json{{"MethodName", name}, {"Params", list}};
    };
    Json badSign = save(token, 7, false);
    badSign["sign"] = "0";
    const Json body = {{"methods",
                        {method("GameLeaderboardSave", save(token, 700, false)),
                         method("GameLeaderboardGetPage", {{"gameKey", "soliva"}, {"logins", "player-1"}}),
                         method("GameLeaderboardSave", badSign), method("NoSuchMethod", Json::object())}}};
    // The batch itself reports 0 although two of its four methods fail; each failure stays in its
    // own MethodResult, at the index of its call.
    const Json reply = record("Misc/BatchExecute", body);
    ASSERT_EQ(reply["ErrorCode"], 0);
    ASSERT_EQ(reply["Result"].size(), 4u);
    EXPECT_EQ(reply["Result"][0]["MethodResult"]["ErrorCode"], 0);
    // The page already holds the 700 saved by the entry before it, so the methods run in the order
    // they are listed.
    EXPECT_EQ(reply["Result"][1]["MethodResult"]["Result"],
              Json::parse(R"([{"Login":"player-1","Rank":1,"Value":700.0}])"));
    EXPECT_EQ(reply["Result"][2]["MethodResult"]["ErrorCode"], PlatformFake::kRefusedSignature);
    EXPECT_EQ(reply["Result"][3]["MethodResult"]["ErrorCode"], PlatformFake::kUnknownMethod);

    // An empty list is a valid batch with an empty result, while a body without "methods" is a
    // parameter error.
    EXPECT_EQ(record("Misc/BatchExecute", {{"methods", Json::array()}})["Result"], Json::array())
        << "an empty batch is answered";
    EXPECT_EQ(record("Misc/BatchExecute", Json::object())["ErrorCode"], PlatformFake::kBadParameters);
}

TEST_F(PlatformPeer, RepliesWithRowsAreSignedOverTheirValuesAndTs) {
    fake_->putGameData("soliva", "default", "level", "12");
    fake_->putGameData("soliva", "default", "stars", "3");
    fake_->putOrvenaData("a", "nick", "Ann");
    fake_->putInventory("a", "coins", "p1", 25, "money");
    fake_->putInventory("a", "empty", "", 0, "money");
    clock_.advance(40);
    // The reply carries ts as a number, but it is signed as its decimal text, here
    // "1798761600040".
    const std::string ts = std::to_string(kStart + 40);
    struct Case {
        const char* method;
        Json params;
        HttpMethod verb;
        std::vector<Json> signedValues;
    };
    // Values are signed row by row in the order of the reply. GetList follows the order of the
    // keys asked for, stars before level, and the unknown key "none" adds nothing. GetAll with
    // includeEmpty "false" leaves out the item with amount 0, while GetCategory keeps it and signs
    // its empty text and 0 as well.
    const Case cases[] = {
        {"GameData/Get",
         {{"externalGameId", "soliva"}, {"gameDivision", "default"}, {"key", "level"}},
         HttpMethod::Get,
         {"level", "12"}},
        {"GameData/GetList",
         {{"externalGameId", "soliva"}, {"keys", "stars,level,none"}},
         HttpMethod::Post,
         {"stars", "3", "level", "12"}},
        {"User/OrvenaData/GetList", {{"keys", "nick"}, {"logins", "a"}}, HttpMethod::Post, {"nick", "Ann"}},
        {"User/Inventory/GetAll", {{"userId", "a"}, {"includeEmpty", "false"}}, HttpMethod::Get, {"coins", "p1", 25}},
        {"User/Inventory/Get", {{"userId", "a"}, {"key", "coins"}}, HttpMethod::Get, {"coins", "p1", 25}},
        {"User/Inventory/GetCategory",
         {{"userId", "a"}, {"categoryKey", "money"}},
         HttpMethod::Get,
         {"coins", "p1", 25, "empty", "", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const Json r = record(c.method, c.params, c.verb);
        EXPECT_EQ(r["ErrorCode"], 0) << r.dump();
        EXPECT_EQ(r["ts"], kStart + 40);
        std::vector<Json> values = c.signedValues;
        // The ts goes in after the values of all rows; signature() depends on the order, so it
        // must be appended last.
        values.emplace_back(ts);
        EXPECT_EQ(r["sign"], PlatformFake::signature(values, kSalt)) << r.dump();
    }
}

TEST_F(PlatformPeer, PlannedReplyFaultsSpoilOneReplyEach) {
    fake_->putGameData("soliva", "default", "level", "12");
    const Json params = {{"externalGameId", "soliva"}, {"key", "level"}};
    // Taken before any fault is planned, as the measure for the later replies. The clock stands
    // still in this test, so ts and sign can be compared directly.
    const Json good = record("GameData/Get", params, HttpMethod::Get);
    using Fault = PlatformFake::ReplyFault;
    // Faults planned for one method queue up and are used one per reply in this order, so the
    // requests below must follow the same order.
    fake_->plan("GameData/Get", Fault::WrongSign);
    fake_->plan("GameData/Get", Fault::MissingSign);
    fake_->plan("GameData/Get", Fault::ZeroTs);
    fake_->plan("GameData/Get", Fault::NoWrapper);

    const Json wrong = record("GameData/Get", params, HttpMethod::Get);
    EXPECT_NE(wrong["sign"], good["sign"]);
    EXPECT_EQ(wrong["Result"], good["Result"]);
    EXPECT_FALSE(record("GameData/Get", params, HttpMethod::Get).contains("sign"));
    EXPECT_EQ(record("GameData/Get", params, HttpMethod::Get)["ts"], 0);
    // This reply has no wrapper, so record() would fail on its member count; send() returns the
    // bare record.
    const Json bare = send("GameData/Get", params, HttpMethod::Get);
    EXPECT_EQ(bare["ErrorCode"], 0) << "the record itself, no wrapper member";
    EXPECT_EQ(bare["Result"], good["Result"]);
    EXPECT_EQ(record("GameData/Get", params, HttpMethod::Get)["sign"], good["sign"]) << "then the fake is whole";

    // The handled calls keep the name of the fault they were given. The first and last entries are
    // empty, for the good reply before the plan and the whole one after it.
    std::vector<std::string> faults;
    for (const auto& h : fake_->handled())
        if (h.method == "GameData/Get") faults.push_back(h.fault);
    EXPECT_EQ(faults, (std::vector<std::string>{"", "wrong sign", "missing sign", "ts 0", "no wrapper", ""}));
}

TEST_F(PlatformPeer, TheRequestLogShowsNoSaltTokenOrSign) {
    const std::string token = login("social-secret-token");
    const Json signedSave = save(token, 500, true);
    record("GameLeaderboard/Save", signedSave);
    // In a batch the confidential part is the "Value" beside a "Name", so hiding members by their
    // own key would not be enough here.
    record(
        "Misc/BatchExecute",
        {{"methods",
          {{{"MethodName", "GameLeaderboardSave"},
            {"Params", {{{"Name", "userAuthToken"}, {"Value", token}}, {{"Name", "sign"}, {"Value", "abc123"}}}}}}}});
    // A GET carries the token in the query string, so the logged address has to be redacted as
    // well as the bodies.
    record("ABTest/UserTest/GetList", {{"userSessionKey", token}}, HttpMethod::Get);
    record("User/AuthenticateLogin", {{"login", "me"}, {"password", "hunter2-password"}});

    std::string log;
    for (const kit::Recorded& r : server_->requests()) log += r.logLine() + "\n";
    for (const std::string& secret :
         {token, std::string(kSalt), std::string("social-secret-token"), signedSave["sign"].get<std::string>(),
          std::string("abc123"), std::string("hunter2-password")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_NE(log.find("GameLeaderboard/Save"), std::string::npos) << "the signed call goes by";
    // The placeholder keeps the length of what it replaces; both the session token and the sign of
    // the save have 32 characters.
    EXPECT_NE(log.find("[redacted, 32 characters]"), std::string::npos);
    // The body is logged as quoted text, so its quotes appear with a backslash. Matching up to 500
    // leaves open whether the double is written as 500 or 500.0.
    EXPECT_NE(log.find("\\\"value\\\":500"), std::string::npos) << "what is no secret stays";
}

TEST(FakeServicesPlatform, TheToolServesThePlatformWithATestSaltAndItsReplyFaults) {
    platform::time::ManualClock clock;
    fake_services::Fakes fakes(clock);
    // The origin passed in becomes the service address and the base of the ping address, so
    // settings can be made before any server runs.
    const Json section = fakes.settings("https://127.0.0.1:4443")["platformService"];
    EXPECT_EQ(section, Json::parse(R"({"url": "https://127.0.0.1:4443",
        "defaultPingUrl": "https://127.0.0.1:4443/ping", "signingSalt": "TestSalt0123456789",
        "orvenaKey": "Soliva", "gameKey": "soliva"})"));
    EXPECT_EQ(fake_services::Fakes(clock, "OtherSalt").settings("o")["platformService"]["signingSalt"], "OtherSalt");
    // An unknown fault name is refused with false, so a mistyped name does not pass for a planned
    // fault.
    EXPECT_TRUE(fakes.planPlatformFault("GameData/Get", "wrong-sign", 1));
    EXPECT_FALSE(fakes.planPlatformFault("GameData/Get", "sometimes", 1));

    // HTTP status faults are planned on the server by path, unlike the reply faults above, which
    // are planned by method name. No request is sent here: the test checks that the plan is
    // accepted.
    kit::KitServer server;
    ASSERT_TRUE(server.ok());
    EXPECT_TRUE(fakes.planFault(server, fakes.platform().pathOf("Misc/Ping"), 503, 1));
}

}  // namespace

// The platform calls as they go out: one table over every call class, then the catalogue's edge cases and the
// transaction step, all captured from a scripted transport on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/NetworkCallTypes.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/catalogue/ABTestAssignUserToGroupNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestGetNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestUserGroupGetNetworkCall.hpp"
#include "services/platformservice/catalogue/ABTestUserTestGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/CallCatalogue.hpp"
#include "services/platformservice/catalogue/GameDataGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/GameDataGetNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"
#include "services/platformservice/catalogue/MiscGetServerTimeNetworkCall.hpp"
#include "services/platformservice/catalogue/SecurityTransactionUniqIdCreateNetworkCall.hpp"
#include "services/platformservice/catalogue/UniversalLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/UniversalLeaderboardSavePointsNetworkCall.hpp"
#include "services/platformservice/catalogue/UserAuthenticateLoginNetworkCall.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"
#include "services/platformservice/catalogue/UserDetailsGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/UserDetailsSaveNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventoryGetAllNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventoryGetCategoryNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventoryGetNetworkCall.hpp"
#include "services/platformservice/catalogue/UserInventorySaveListNetworkCall.hpp"
#include "services/platformservice/catalogue/UserOrvenaDataGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/UserOrvenaDataSaveNetworkCall.hpp"

namespace {

namespace calls = services::platformservice::calls;
namespace cat = services::platformservice::catalogue;
using calls::ServiceParams;
using nlohmann::ordered_json;
using Engine = calls::network_ns::Engine;

// Both the bag and the expected URLs are built from this text, so a scripted reply is found only
// when a call joins address, product key and path exactly as urlOf() does.
constexpr std::string_view kCommon = "https://127.0.0.1:4431/service/6.27/Service.Api/OrvenaCommon.svc";
// This salt and the server time below enter the expected signs throughout the file. Changing
// either one means computing those signs anew.
constexpr std::string_view kSalt = "TestSalt0123456789";
constexpr std::string_view kServerTime = "1700000000000";

// The middle part is the product key that params() puts into the bag, so the two places have to
// change together.
std::string urlOf(std::string_view path) {
    return std::string(kCommon) + "/Soliva/" + std::string(path);
}

/// A runtime on the manual clock whose transport records every request and answers what a test scripts.
struct Platform {
    // Must be declared before runtime. Members are initialised in declaration order, and make(),
    // which initialises runtime, writes this pointer; in the reverse order the null initialiser
    // would run last and wipe it.
    platform::net::FakeHttpTransport* http = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime = make();

    std::unique_ptr<platform::runtime::Runtime> make() {
        platform::runtime::Runtime::Services services;
        services.clock = std::make_unique<platform::time::ManualClock>();
        auto owned = std::make_unique<platform::net::FakeHttpTransport>();
        // The pointer is taken before ownership moves into the services. The runtime owns the
        // transport from then on, so http is valid for as long as runtime lives.
        http = owned.get();
        services.http = std::move(owned);
        return std::make_unique<platform::runtime::Runtime>(std::move(services));
    }

    /// The bag of a player who has logged in and shaken hands (`filled`), or one with only the address, the
    /// product key and the salt.
    [[nodiscard]] calls::ServiceParamsPtr params(bool filled) const {
        // The bag is built on a plain pointer to this runtime, so the Platform has to outlive the
        // calls that use the bag.
        auto bag = std::make_shared<ServiceParams>(runtime.get());
        bag->setData(ServiceParams::ORVENA_COMMON_SERVICE, std::string(kCommon));
        bag->setData(ServiceParams::ORVENA_KEY, "Soliva");
        bag->setData(ServiceParams::MD_5_SIGN, std::string(kSalt));
        // The bare bag has the salt but no login, tokens or server time. Calls can still be
        // addressed and signed with it, which makes it fit for testing what they leave out.
        if (filled) {
            bag->setData(ServiceParams::GAME_KEY, "soliva");
            bag->setData(ServiceParams::LOGIN, "p100");
            bag->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
            bag->setData(ServiceParams::FB_APP_ACCESSTOKEN, "fbTok");
            bag->setData(ServiceParams::USER_AUTH_TOKEN, "authTok");
            bag->setData(ServiceParams::START_SERVER_TIME, std::string(kServerTime));
        }
        return bag;
    }

    /// Every later request under the method path gets this body with status 200.
    void reply(std::string_view path, std::string body) const {
        platform::net::HttpResponse response;
        response.outcome = platform::net::HttpOutcome::Completed;
        response.status = 200;
        response.body = std::move(body);
        http->respond(urlOf(path), std::move(response));
    }

    // The default of three frames covers the two-step inventory save, whose own request goes out
    // after the answer to its id request has come in.
    void frames(int count = 3) const {
        for (int i = 0; i < count; ++i) runtime->pumpFrame();
    }

    /// The requests whose address is the method path's, with or without a query.
    [[nodiscard]] std::vector<platform::net::HttpRequest> requestsTo(std::string_view path) const {
        std::vector<platform::net::HttpRequest> found;
        const auto url = urlOf(path);
        for (const auto& request : http->requests()) {
            // The question mark belongs to the prefix on purpose. A bare prefix test for
            // User/Inventory/Get would also match requests to User/Inventory/GetAll and
            // User/Inventory/GetCategory. Searching backwards from position 0 can match only at
            // the start of the URL.
            if (request.url == url || request.url.rfind(url + "?", 0) == 0) found.push_back(request);
        }
        return found;
    }
};

/// What a call answered, and how often.
struct Answers {
    int count = 0;
    calls::ResultData last;

    calls::CallCallback callback() {
        // The callback captures the address of this object, so the Answers must stay in place
        // until the call has ended. A copy taken earlier would not see later answers.
        return [this](const calls::ResultData& result) {
            ++count;
            last = result;
        };
    }
    [[nodiscard]] std::shared_ptr<calls::PlatformCallResult> platformResult() const {
        // Gives null both for a null answer and for a result of another type, so tests check the
        // pointer before they read from it.
        return std::dynamic_pointer_cast<calls::PlatformCallResult>(last);
    }
};

// The bag has to go in before the call is executed: setting it is what adds tokens, login and, for
// most signed calls, time and sign to the parameters. Tests that need just those values stop after
// that step and send nothing.
void start(calls::AbstractNetworkCall& call, const calls::ServiceParamsPtr& params) {
    Engine::setServiceParams(call, params);
    Engine::execute(call);
}

std::string queryOf(const std::string& url) {
    auto mark = url.find('?');
    // A URL without a question mark gives an empty text, which is what the rows without parameters
    // expect.
    return mark == std::string::npos ? std::string() : url.substr(mark + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// One row per call (and a few per call where an argument changes what goes out).

enum class Check { None, KeyValue, KeyValueRows, Inventory, InventoryRows };

// Ties a way to build one call to what must go out for it. The views point at string literals, so
// they remain valid for the whole run.
struct CatalogueRow {
    std::string_view label;
    // A factory and not a finished call, since a call is destroyed once it has answered and each
    // test needs a new one.
    std::function<std::shared_ptr<calls::AbstractNetworkCall>()> make;
    std::string_view path;
    std::string_view method;
    /// POST: the JSON body; GET: the query. With the filled bag, then with the bare one.
    std::string_view filled;
    // A value missing from the bag takes its whole parameter with it, as authorizationKey shows.
    // An argument passed as absent often stays as null instead, like state in the details save.
    // The inventory category keeps its userId with an empty value when neither the argument nor
    // the bag gives one.
    std::string_view bare;
    // Tells which members of the reply are covered by its sign. With None a wrong sign goes
    // unnoticed, and the test expects just that.
    Check check = Check::None;
};

// Only the call class is named by the user; the argument types are deduced. The lambda captures
// copies of the arguments, so every invocation builds an equal, independent call.
template <class Call, class... Args>
std::function<std::shared_ptr<calls::AbstractNetworkCall>()> maker(Args... args) {
    return [=] { return std::make_shared<Call>(args...); };
}

// Has the full optional text type, so maker() deduces and copies an optional string for an absent
// argument.
const std::optional<std::string> kNone;

// Signed texts, each followed by the salt (md5sum of the concatenation):
//   Ann LeeAnn LeeAnnLeefemale01/02/1990ann@example.com1OsloNOnb_NO1700000000000 d187579b460fbe9cfbd4131fd9abd6ed
//   the same without the server time                                            0cb33a95510c42c215480c6d53e86d58
//   500true1700000000000 7aac2f0bd06f418559002dffe3fe6130   500true 012daac2ba7ddfc92f0428fb2d13f7e6
//   0false1700000000000 5c0d34e1cc074d78ebfe266a142873af   0false 39e28fc229f9f4d992ee9602db7567c7
//   12.5false1700000000000 a94f9f2b08243adb41e5177aec952031   12.5false 18ed4b9e2206315e44e85e3e860b5258
//   themedark1700000000000 53ddd2a063c8c4074f925b6d534b78c3   themedark c2e8aab14b7ad0ceab382ce5317593bb
//   gem,3;coin,10;47111700000000000 346c2b656ac9fb88ce2dba2d4194479f
//   gem,3;coin,10;4711 93a1f248b8dee6e13bd4ccefa58fd45f
const std::vector<CatalogueRow>& catalogueRows() {
    // Built on first use, so the table is ready whenever the parameterised suite asks for its
    // size. Signed texts join chosen values without separators, and absent ones add nothing: the
    // null state of the details save leaves "OsloNO". Numbers are written in their short form,
    // 500.0 as 500. Neither the game key nor the division enters the leaderboard sign. For the
    // inventory save, the 4711 after the item list is the id from the scripted transaction reply.
    static const std::vector<CatalogueRow> rows{
        {"authenticate", maker<cat::UserAuthenticateNetworkCall>(std::optional<std::string>(""), "loc1", "rs1"),
         "User/Authenticate", "POST",
         R"({"orvenaKey":"Soliva","externalUserAuthToken":"fbTok","authorizationKey":"fb","IP":"","location":"loc1",
             "rs":"rs1","forceCreate":true})",
         R"({"orvenaKey":"Soliva","IP":"","location":"loc1","rs":"rs1","forceCreate":true})"},
        {"authenticate without location and rs",
         maker<cat::UserAuthenticateNetworkCall>(std::optional<std::string>("")), "User/Authenticate", "POST",
         R"({"orvenaKey":"Soliva","externalUserAuthToken":"fbTok","authorizationKey":"fb","IP":"","forceCreate":true})",
         R"({"orvenaKey":"Soliva","IP":"","forceCreate":true})"},
        {"authenticate without IP", maker<cat::UserAuthenticateNetworkCall>(), "User/Authenticate", "POST",
         R"({"orvenaKey":"Soliva","externalUserAuthToken":"fbTok","authorizationKey":"fb","forceCreate":true})",
         R"({"orvenaKey":"Soliva","forceCreate":true})"},
        {"authenticate login", maker<cat::UserAuthenticateLoginNetworkCall>("u1", "pw", "1.2.3.4", kNone, "rs1", false),
         "User/AuthenticateLogin", "POST",
         R"({"login":"u1","password":"pw","IP":"1.2.3.4","location":null,"rs":"rs1","forceCreate":false,
             "authorizationKey":"fb"})",
         R"({"login":"u1","password":"pw","IP":"1.2.3.4","location":null,"rs":"rs1","forceCreate":false})"},
        {"details list", maker<cat::UserDetailsGetListNetworkCall>("p1,p2"), "User/Details/GetList", "POST",
         R"({"logins":"p1,p2","authorizationKey":"fb"})", R"({"logins":"p1,p2"})"},
        {"details save",
         maker<cat::UserDetailsSaveNetworkCall>("Ann Lee", "Ann Lee", "Ann", "Lee", "female", "01/02/1990",
                                                "ann@example.com", 1, "Oslo", kNone, "NO", "nb_NO"),
         "User/Details/Save", "POST",
         R"({"username":"Ann Lee","fullName":"Ann Lee","firstName":"Ann","lastName":"Lee","gender":"female",
             "birthday":"01/02/1990","email":"ann@example.com","subscriptionFlag":1,"city":"Oslo","state":null,
             "country":"NO","localeKey":"nb_NO","ts":"1700000000000","sign":"d187579b460fbe9cfbd4131fd9abd6ed",
             "userAuthToken":"authTok"})",
         R"({"username":"Ann Lee","fullName":"Ann Lee","firstName":"Ann","lastName":"Lee","gender":"female",
             "birthday":"01/02/1990","email":"ann@example.com","subscriptionFlag":1,"city":"Oslo","state":null,
             "country":"NO","localeKey":"nb_NO","sign":"0cb33a95510c42c215480c6d53e86d58"})"},
        {"leaderboard page",
         maker<cat::GameLeaderboardGetPageNetworkCall>("soliva", "weekly_stars", "week", 30, 0, 0, "f1,f2"),
         "GameLeaderboard/GetPage", "POST",
         R"({"gameKey":"soliva","gameDivision":"weekly_stars","timeFrame":"week","pageSize":30,"pageNumber":0,
             "offset":0,"logins":"f1,f2","authorizationKey":"fb"})",
         R"({"gameKey":"soliva","gameDivision":"weekly_stars","timeFrame":"week","pageSize":30,"pageNumber":0,
             "offset":0,"logins":"f1,f2"})"},
        {"leaderboard page, empty division",
         maker<cat::GameLeaderboardGetPageNetworkCall>("soliva", "", "all", 10, 1, 2, "f1"), "GameLeaderboard/GetPage",
         "POST",
         R"({"gameKey":"soliva","gameDivision":"default","timeFrame":"all","pageSize":10,"pageNumber":1,
             "offset":2,"logins":"f1","authorizationKey":"fb"})",
         R"({"gameKey":"soliva","gameDivision":"default","timeFrame":"all","pageSize":10,"pageNumber":1,
             "offset":2,"logins":"f1"})"},
        {"leaderboard save", maker<cat::GameLeaderboardSaveNetworkCall>("soliva", kNone, 500.0, true),
         "GameLeaderboard/Save", "POST",
         R"({"gameKey":"soliva","gameDivision":"default","value":500,"isReplaceValue":true,"ts":"1700000000000",
             "userAuthToken":"authTok","sign":"7a2a528e743fae1bbb42b65b1cbcc7a9"})",
         R"({"gameKey":"soliva","gameDivision":"default","value":500,"isReplaceValue":true,
             "sign":"012daac2ba7ddfc92f0428fb2d13f7e6"})"},
        {"leaderboard save of zero", maker<cat::GameLeaderboardSaveNetworkCall>("soliva", "daily", 0.0, false),
         "GameLeaderboard/Save", "POST",
         R"({"gameKey":"soliva","gameDivision":"daily","value":0,"isReplaceValue":false,"ts":"1700000000000",
             "userAuthToken":"authTok","sign":"5c888a580f2a8722caec2de202f43545"})",
         R"({"gameKey":"soliva","gameDivision":"daily","value":0,"isReplaceValue":false,
             "sign":"39e28fc229f9f4d992ee9602db7567c7"})"},
        {"universal page", maker<cat::UniversalLeaderboardGetPageNetworkCall>("lb1", "all", 10, 2, 5, "1,2", "name"),
         "UniversalLeaderboard/GetPage", "POST",
         R"({"leaderboardKey":"lb1","timeFrame":"all","pageSize":10,"pageNumber":2,"offset":5,"userIds":"1,2",
             "userDataKeys":"name","authorizationKey":"fb"})",
         R"({"leaderboardKey":"lb1","timeFrame":"all","pageSize":10,"pageNumber":2,"offset":5,"userIds":"1,2",
             "userDataKeys":"name"})"},
        {"universal save points", maker<cat::UniversalLeaderboardSavePointsNetworkCall>("lb1", 12.5, false),
         "UniversalLeaderboard/SavePoints", "POST",
         R"({"leaderboardKey":"lb1","value":12.5,"isReplaceValue":false,"userSessionKey":"authTok",
             "ts":"1700000000000","sign":"a94f9f2b08243adb41e5177aec952031"})",
         R"({"leaderboardKey":"lb1","value":12.5,"isReplaceValue":false,"sign":"18ed4b9e2206315e44e85e3e860b5258"})"},
        {"platform data list", maker<cat::UserOrvenaDataGetListNetworkCall>("a,b", "p1"), "User/OrvenaData/GetList",
         "POST", R"({"keys":"a,b","logins":"p1","authorizationKey":"fb"})", R"({"keys":"a,b","logins":"p1"})",
         Check::KeyValueRows},
        {"platform data save",
         maker<cat::UserOrvenaDataSaveNetworkCall>("theme", "dark", std::optional<std::int64_t>(1767225600000), kNone,
                                                   "public"),
         "User/OrvenaData/Save", "POST",
         R"({"key":"theme","value":"dark","expirationDate":1767225600000,"referralUserLogin":null,"access":"public",
             "authorizationKey":"fb","userAuthToken":"authTok","ts":"1700000000000",
             "sign":"53ddd2a063c8c4074f925b6d534b78c3"})",
         R"({"key":"theme","value":"dark","expirationDate":1767225600000,"referralUserLogin":null,"access":"public",
             "sign":"c2e8aab14b7ad0ceab382ce5317593bb"})"},
        {"platform data save without expiry",
         maker<cat::UserOrvenaDataSaveNetworkCall>("theme", "dark", std::optional<std::int64_t>(), "p9", kNone),
         "User/OrvenaData/Save", "POST",
         R"({"key":"theme","value":"dark","expirationDate":null,"referralUserLogin":"p9","access":null,
             "authorizationKey":"fb","userAuthToken":"authTok","ts":"1700000000000",
             "sign":"53ddd2a063c8c4074f925b6d534b78c3"})",
         R"({"key":"theme","value":"dark","expirationDate":null,"referralUserLogin":"p9","access":null,
             "sign":"c2e8aab14b7ad0ceab382ce5317593bb"})"},
        {"game datum", maker<cat::GameDataGetNetworkCall>("", "levels"), "GameData/Get", "GET",
         "externalGameId=soliva&gameDivision=default&key=levels", "gameDivision=default&key=levels", Check::KeyValue},
        {"game datum without key", maker<cat::GameDataGetNetworkCall>("winter", kNone), "GameData/Get", "GET",
         "externalGameId=soliva&gameDivision=winter", "gameDivision=winter", Check::KeyValue},
        {"game data list", maker<cat::GameDataGetListNetworkCall>("winter", "a,b"), "GameData/GetList", "POST",
         R"({"externalGameId":"soliva","gameDivision":"winter","keys":"a,b"})",
         R"({"gameDivision":"winter","keys":"a,b"})", Check::KeyValueRows},
        {"game data list, no division", maker<cat::GameDataGetListNetworkCall>(kNone, "a"), "GameData/GetList", "POST",
         R"({"externalGameId":"soliva","gameDivision":"default","keys":"a"})",
         R"({"gameDivision":"default","keys":"a"})", Check::KeyValueRows},
        {"test group assignment", maker<cat::ABTestAssignUserToGroupNetworkCall>("t1", "g2"),
         "ABTest/AssignUserToGroup", "POST", R"({"testKey":"t1","groupKey":"g2","userSessionKey":"authTok"})",
         R"({"testKey":"t1","groupKey":"g2"})"},
        {"test", maker<cat::ABTestGetNetworkCall>("t1"), "ABTest/Get", "GET", "key=t1", "key=t1"},
        {"test list", maker<cat::ABTestGetListNetworkCall>(), "ABTest/GetList", "GET", "", ""},
        {"user's group", maker<cat::ABTestUserGroupGetNetworkCall>("t1", true), "ABTest/UserGroup/Get", "POST",
         R"({"testKey":"t1","autoAssign":true,"userSessionKey":"authTok"})", R"({"testKey":"t1","autoAssign":true})"},
        {"user's tests", maker<cat::ABTestUserTestGetListNetworkCall>(), "ABTest/UserTest/GetList", "GET",
         "userSessionKey=authTok", ""},
        {"whole inventory", maker<cat::UserInventoryGetAllNetworkCall>("someone", true), "User/Inventory/GetAll", "GET",
         "includeEmpty=true&authorizationKey=fb&userId=p100", "includeEmpty=true", Check::InventoryRows},
        {"own inventory item", maker<cat::UserInventoryGetNetworkCall>("gem"), "User/Inventory/Get", "GET",
         "key=gem&userId=p100&authorizationKey=fb", "key=gem", Check::Inventory},
        {"another's inventory item", maker<cat::UserInventoryGetNetworkCall>("gem", "p7"), "User/Inventory/Get", "GET",
         "key=gem&userId=p7&authorizationKey=fb", "key=gem&userId=p7", Check::Inventory},
        {"own inventory category", maker<cat::UserInventoryGetCategoryNetworkCall>(kNone, "boosters", false),
         "User/Inventory/GetCategory", "GET", "userId=p100&categoryKey=boosters&recursive=false&authorizationKey=fb",
         "userId=&categoryKey=boosters&recursive=false", Check::InventoryRows},
        {"own inventory category, empty id", maker<cat::UserInventoryGetCategoryNetworkCall>("", "boosters", true),
         "User/Inventory/GetCategory", "GET", "userId=p100&categoryKey=boosters&recursive=true&authorizationKey=fb",
         "userId=&categoryKey=boosters&recursive=true", Check::InventoryRows},
        {"another's inventory category", maker<cat::UserInventoryGetCategoryNetworkCall>("p7", "boosters", true),
         "User/Inventory/GetCategory", "GET", "userId=p7&categoryKey=boosters&recursive=true&authorizationKey=fb",
         "userId=p7&categoryKey=boosters&recursive=true", Check::InventoryRows},
        {"inventory list save", maker<cat::UserInventorySaveListNetworkCall>("gem,3;coin,10;", "purchase", kNone),
         "User/Inventory/SaveList", "POST",
         R"({"keyAndQuantityList":"gem,3;coin,10;","transactionType":"purchase","transactionComment":null,
             "userSessionKey":"authTok","transactionUniqId":4711,"ts":"1700000000000",
             "sign":"346c2b656ac9fb88ce2dba2d4194479f"})",
         R"({"keyAndQuantityList":"gem,3;coin,10;","transactionType":"purchase","transactionComment":null,
             "transactionUniqId":4711,"sign":"93a1f248b8dee6e13bd4ccefa58fd45f"})"},
        {"transaction id", maker<cat::SecurityTransactionUniqIdCreateNetworkCall>("s1"),
         "Security/TransactionUniqIdCreate", "POST", R"({"settings":"s1","userSessionKey":"authTok"})",
         R"({"settings":"s1"})"},
        {"server time", maker<cat::MiscGetServerTimeNetworkCall>(), "Misc/GetServerTime", "GET", "", ""},
    };
    // The table is static, so references to its rows stay valid after the return.
    return rows;
}

// Answers the id request that the inventory save makes before its own; the 4711 here is the
// transactionUniqId expected in that row.
constexpr std::string_view kTransactionReply = R"({"r":{"ErrorCode":0,"Result":4711}})";

// Parameterised by index and not by row, so that row() and the name generator at the registration
// read the same table.
class CatalogueTable : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override { calls::AbstractNetworkCall::resetUniqueIds(); }

    [[nodiscard]] const CatalogueRow& row() const { return catalogueRows()[GetParam()]; }

    /// Sends the row's call on a fresh runtime and gives its own request.
    platform::net::HttpRequest sent(bool filled) {
        // A new world for each send keeps the recorded requests to those of this one call.
        Platform world;
        // Has to be scripted before the start, because the inventory save asks for its id first.
        world.reply("Security/TransactionUniqIdCreate", std::string(kTransactionReply));
        world.reply(row().path, R"({"r":{"ErrorCode":0}})");
        Answers answers;
        auto call = row().make();
        // Set before the start, since a call can answer from within execute(), as one without an
        // address does.
        call->setCallback(answers.callback());
        start(*call, world.params(filled));
        world.frames();
        // Uses EXPECT because ASSERT returns without a value and this function has to return a
        // request. If none was recorded, the empty request below lets the comparisons fail without
        // a crash.
        EXPECT_EQ(answers.count, 1);
        auto requests = world.requestsTo(row().path);
        EXPECT_EQ(requests.size(), 1U);
        return requests.empty() ? platform::net::HttpRequest{} : requests.front();
    }

    void expectSent(const platform::net::HttpRequest& request, std::string_view expected) {
        // A GET call carries its parameters in the query, a POST call in a JSON body, so each
        // branch compares the place where the values belong.
        if (row().method == "GET") {
            EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
            EXPECT_EQ(queryOf(request.url), expected);
            // Without a question mark find() gives npos and substr() then takes the whole URL, so
            // rows without parameters pass through the same comparison.
            EXPECT_EQ(request.url.substr(0, request.url.find('?')), urlOf(row().path));
        } else {
            EXPECT_EQ(request.method, platform::net::HttpMethod::Post);
            EXPECT_EQ(request.url, urlOf(row().path));
            // Compared as ordered objects: the parameter order counts.
            auto body = ordered_json::parse(request.body, nullptr, false);
            // The body was parsed with exceptions turned off, so broken JSON becomes a discarded
            // value and fails this comparison, with the raw text printed beside it.
            EXPECT_EQ(body, ordered_json::parse(expected)) << request.body;
        }
    }
};

TEST_P(CatalogueTable, SendsItsParametersAndTheValuesOfAFilledBag) {
    auto call = row().make();
    // Id and method are read before anything is sent, so they must be set by the constructor
    // alone.
    EXPECT_EQ(call->id(), row().path);
    EXPECT_EQ(call->requestMethod(), row().method);
    expectSent(sent(true), row().filled);
}

TEST_P(CatalogueTable, LeavesOutWhatTheBagLacks) {
    // A signed call carries a sign even here, computed over the values that remain: the
    // leaderboard save signs "500true" and the salt, without a time.
    expectSent(sent(false), row().bare);
}

// Result fixtures and the signatures over their checked members, the reply's ts 1700000000123 and the salt.
struct ReplyFixture {
    std::string_view result;
    std::string_view sign;
};

ReplyFixture fixtureFor(Check check) {
    // The signed text follows a fixed member order, not the order in the reply: the second
    // KeyValueRows record has Value before Key and still adds "k2v2". Members outside the list,
    // such as Other, are left out, and a null PrivatePayload adds nothing, so the coin row gives
    // "coin10". Rows are joined in their order in the list.
    switch (check) {
        case Check::KeyValue:  // k1 v1
            return {R"({"Key":"k1","Value":"v1","Other":"x"})", "2d807acf851ebbd8da9997e772aeb3d0"};
        case Check::KeyValueRows:  // k1 v1 k2 v2
            return {R"([{"Key":"k1","Value":"v1"},{"Value":"v2","Key":"k2"}])", "64dc2502c854a1fb8201f33b799671fa"};
        case Check::Inventory:  // gem p 3
            return {R"({"Key":"gem","PrivatePayload":"p","Quantity":3})", "03bc87bfb3bad3c9b24ad47c13055a66"};
        case Check::InventoryRows:  // gem p 3 coin (null) 10
            return {R"([{"Key":"gem","PrivatePayload":"p","Quantity":3},{"Key":"coin","PrivatePayload":null,
                        "Quantity":10}])",
                    "4a68ed4a02eccda47265a6fd094d6035"};
        case Check::None:
            break;
    }
    // Reached for calls that check nothing. The sign given here does fit the members, but such
    // calls accept the wrong one as well.
    return {R"({"Key":"k1","Value":"v1"})", "2d807acf851ebbd8da9997e772aeb3d0"};
}

TEST_P(CatalogueTable, ChecksTheSignatureOfExactlyTheListedReplyMembers) {
    const auto fixture = fixtureFor(row().check);
    struct Case {
        std::string_view label;
        std::string sign;
        int checkedCode;
    };
    // The wrong sign has the length and alphabet of a real one, so it has to fail by comparison
    // and not by its form. A failed check turns the server's ErrorCode 0 into 501.
    const std::vector<Case> cases{{"right sign", std::string(fixture.sign), 0},
                                  {"wrong sign", "0123456789abcdef0123456789abcdef", 501}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Platform world;
        world.reply("Security/TransactionUniqIdCreate", std::string(kTransactionReply));
        // Scripted after the id reply on purpose. For the transaction id row both name the same
        // path, and the later reply must win, or its Result would be 4711 and not the fixture.
        world.reply(row().path, R"({"r":{"ErrorCode":0,"Result":)" + std::string(fixture.result) + R"(,"sign":")" +
                                    c.sign + R"(","ts":1700000000123}})");
        Answers answers;
        auto call = row().make();
        call->setCallback(answers.callback());
        start(*call, world.params(true));
        world.frames();
        ASSERT_EQ(answers.count, 1);
        auto result = answers.platformResult();
        ASSERT_NE(result, nullptr);
        // For a call without a check the code stays 0 under both signs; for the others it depends
        // on the case.
        EXPECT_EQ(result->ErrorCode, row().check == Check::None ? 0 : c.checkedCode);
        ASSERT_TRUE(result->Result.has_value());
        // The Result is handed over even when the check has failed, so a caller has to look at
        // ErrorCode and may not take a present Result as proof of success.
        EXPECT_EQ(*result->Result, ordered_json::parse(fixture.result));
    }
}

// The range ends before the table's size, which gives one instance per row, and a row added to the
// table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryCall, CatalogueTable, ::testing::Range(std::size_t{0}, catalogueRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string name;
                             // Test names may not hold blanks or punctuation, so only letters and
                             // digits are kept: "details list" becomes "detailslist". Two labels
                             // that differ in nothing else would collide, and the framework
                             // refuses duplicate names.
                             for (char c : catalogueRows()[param.param].label) {
                                 // The cast is needed because isalnum() is undefined for negative
                                 // values, which a plain char can have.
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

TEST(CatalogueNames, PathsTheTypeNamesAlsoHoldAreSpelledAlike) {
    using Types = calls::NetworkCallTypes;
    // These paths are written down twice, in the type names and in the catalogue. Looking one up
    // throws when it is unknown, so a lookup that passes proves that the two spellings agree.
    for (auto path :
         {Types::LOAD_GAME_DATA, Types::LIST_GAME_DATA_BY_KEYS, Types::UNIVERSAL_LEADERBOARD_GET_PAGE,
          Types::UNIVERSAL_LEADERBOARD_POINTS_SAVE, Types::LIST_USER_ORVENA_DATA_BY_KEYS, Types::SAVE_USER_ORVENA_DATA,
          Types::GET_INVENTORY, Types::GET_INVENTORY_BY_CATEGORY_KEY, Types::SAVE_INVENTORY_BY_LIST,
          Types::GET_INVENTORY_BY_KEY, Types::AB_TEST_ASSIGN_USER_TO_GROUP, Types::AB_TEST_GET, Types::AB_TEST_GET_LIST,
          Types::AB_TEST_USER_GROUP_GET, Types::AB_TEST_USER_TEST_GET_LIST}) {
        EXPECT_NO_THROW((void)cat::CallCatalogue::row(path)) << path;
    }
    // Shows that the lookup really throws for an unknown path; without this the loop above would
    // prove nothing.
    EXPECT_THROW((void)cat::CallCatalogue::row("Security/TransactionUniqIdGet"), std::logic_error);
}

// ---------------------------------------------------------------------------------------------------------------

class CatalogueCalls : public ::testing::Test {
protected:
    void SetUp() override { calls::AbstractNetworkCall::resetUniqueIds(); }

    /// Sends the call with the filled bag, answering its path with `reply`, and gives what its callback got.
    template <class Call>
    Answers send(const std::shared_ptr<Call>& call, std::string reply) {
        // The id doubles as the method path. It is read before the start because a finished call
        // has been destroyed and its id is then empty.
        world.reply(call->id(), std::move(reply));
        Answers answers;
        call->setCallback(answers.callback());
        start(*call, world.params(true));
        world.frames();
        EXPECT_EQ(answers.count, 1);
        // The callback still points at this local object, which is harmless because the call has
        // finished and does not answer a second time.
        return answers;
    }

    // Shared by all sends of one test, so recorded requests add up and scripted replies stay until
    // a later one for the same path replaces them.
    Platform world;
};

TEST_F(CatalogueCalls, LeaderboardResultsCarryTheDivisionAsPassed) {
    struct Case {
        std::string_view label;
        std::optional<std::string> division;
        ordered_json reported;
    };
    // The request carries "default" for an empty or missing division, but the result reports what
    // the caller passed: an empty text stays empty and a missing one becomes null.
    const std::vector<Case> cases{
        {"empty", std::string(), ""}, {"missing", std::nullopt, nullptr}, {"named", "weekly_stars", "weekly_stars"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto page = send(std::make_shared<cat::GameLeaderboardGetPageNetworkCall>(
                             "soliva", c.division, "week", 30, 0, 0, "f1", calls::CallCallback{}, false, false),
                         R"({"r":{"ErrorCode":0,"Result":[{"Login":"f1","Rank":1,"Value":10}]}})");
        ASSERT_NE(page.platformResult(), nullptr);
        EXPECT_EQ(page.platformResult()->customData,
                  (ordered_json{{"TimeFrame", "week"}, {"GameDivision", c.reported}}));

        // The save is answered with a server error, to show that the division is attached to
        // failures too.
        auto save = send(std::make_shared<cat::GameLeaderboardSaveNetworkCall>("soliva", c.division, 10.0, true),
                         R"({"r":{"ErrorCode":352}})");
        ASSERT_NE(save.platformResult(), nullptr);
        EXPECT_EQ(save.platformResult()->ErrorCode, 352);
        EXPECT_EQ(save.platformResult()->customData, (ordered_json{{"GameDivision", c.reported}}));
    }
}

TEST_F(CatalogueCalls, LeaderboardCallsStoppedWithoutDataAnswerNull) {
    Answers page;
    auto call =
        std::make_shared<cat::GameLeaderboardGetPageNetworkCall>("soliva", "d", "day", 30, 0, 0, "f1", page.callback());
    // There is no result object to attach the division to, so the callback gets null and not an
    // empty record.
    call->stop();
    EXPECT_EQ(page.count, 1);
    EXPECT_EQ(page.last, nullptr);

    // A result handed in (as a cache hit is) gets the data too.
    Answers save;
    auto saved = std::make_shared<cat::GameLeaderboardSaveNetworkCall>("soliva", "d", 5.0, true, save.callback());
    auto cached = std::make_shared<calls::PlatformCallResult>(ordered_json{{"ErrorCode", 0}});
    // The result handed in is changed in place: the callback receives the same pointer, and the
    // division is then visible through cached as well. Anyone else holding that object sees the
    // added data.
    saved->stop(cached);
    ASSERT_EQ(save.count, 1);
    EXPECT_EQ(save.last, cached);
    EXPECT_EQ(cached->customData, (ordered_json{{"GameDivision", "d"}}));
}

TEST_F(CatalogueCalls, CacheKeyCoversTheValuesAddedAtSend) {
    auto call = std::make_shared<cat::GameLeaderboardSaveNetworkCall>("soliva", kNone, 500.0, true);
    // Setting the bag is enough to complete the parameters; nothing is sent here.
    Engine::setServiceParams(*call, world.params(true));
    // Time, token and sign are part of the key, so the same save under another login token or
    // start time gets another key. A missing division appears as "default", and 500.0 as 500.
    EXPECT_EQ(call->hash(),
              "GameLeaderboard/Save,soliva,default,500,true,1700000000000,authTok,7a2a528e743fae1bbb42b65b1cbcc7a9");
}

TEST_F(CatalogueCalls, ReplyChecksOfEmptyAndMissingMembers) {
    struct Case {
        std::string_view label;
        std::function<std::shared_ptr<calls::AbstractNetworkCall>()> make;
        std::string reply;
        int code;
    };
    // Each reply here has ErrorCode 0, so a 501 can come only from the check of the sign. An empty
    // list has nothing to sign and passes, while a single datum without members fails.
    const std::vector<Case> cases{
        // Nothing to check: an empty list passes without a signature.
        {"list of no rows", maker<cat::GameDataGetListNetworkCall>("d", "a"), R"({"r":{"ErrorCode":0,"Result":[]}})",
         0},
        // A single datum is always checked, even when its members are missing.
        {"datum without sign", maker<cat::GameDataGetNetworkCall>("d", "a"),
         R"({"r":{"ErrorCode":0,"Result":{"Key":"k1","Value":"v1"},"ts":1700000000123}})", 501},
        {"datum with ts 0", maker<cat::GameDataGetNetworkCall>("d", "a"),
         R"({"r":{"ErrorCode":0,"Result":{"Key":"k1","Value":"v1"},"sign":"2d807acf851ebbd8da9997e772aeb3d0","ts":0}})",
         501},
        {"datum of no members", maker<cat::GameDataGetNetworkCall>("d", "a"), R"({"r":{"ErrorCode":0,"Result":{}}})",
         501},
        // A row without the checked members signs empty texts: ts and salt alone (md5 of
        // "1700000000123TestSalt0123456789").
        {"row of no members", maker<cat::UserOrvenaDataGetListNetworkCall>("a", "p1"),
         R"({"r":{"ErrorCode":0,"Result":[{}],"sign":"6fa41949a83a2a3628d77b801e819eab","ts":1700000000123}})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases run in the fixture's world, and several share a path. Each send scripts its
        // own reply first, and that replaces the one left by the case before.
        auto answers = send(c.make(), c.reply);
        ASSERT_NE(answers.platformResult(), nullptr);
        EXPECT_EQ(answers.platformResult()->ErrorCode, c.code);
    }
}

TEST_F(CatalogueCalls, SignsNonAsciiTextsAsTheirUtf8Bytes) {
    // md5 of "Käsedark1700000000000TestSalt0123456789" in UTF-8.
    auto call = std::make_shared<cat::UserOrvenaDataSaveNetworkCall>("Käse", "dark", std::nullopt, kNone, kNone);
    // The sign exists as soon as the bag is set, so it is read back from the parameters without a
    // request. The letter ä counts as its two UTF-8 bytes; signing in a one-byte encoding would
    // give another digest.
    Engine::setServiceParams(*call, world.params(true));
    EXPECT_EQ(call->getParamValue("sign"), "33979ac4a269e4d8e245601c0413c1ad");
}

// ---------------------------------------------------------------------------------------------------------------
// The transaction step of the inventory list save.

class TransactionStep : public CatalogueCalls {
protected:
    // Item list, type and comment are fixed because the sign expected further down covers this
    // item list. Only the callback differs between the tests.
    std::shared_ptr<cat::UserInventorySaveListNetworkCall> saveList(calls::CallCallback callback = {}) {
        return std::make_shared<cat::UserInventorySaveListNetworkCall>("gem,3;", "purchase", "note",
                                                                       std::move(callback));
    }
};

TEST_F(TransactionStep, FetchesAnIdFirstThenSendsItselfOnce) {
    world.reply("Security/TransactionUniqIdCreate", std::string(kTransactionReply));
    world.reply("User/Inventory/SaveList", R"({"r":{"ErrorCode":0,"Result":true}})");
    Answers answers;
    auto call = saveList(answers.callback());
    // Only the id request leaves at this point. The save follows once the id has been answered,
    // while the frames are pumped.
    start(*call, world.params(true));
    world.frames();

    const auto& requests = world.http->requests();
    // Exactly two requests: when the save goes out after its id has arrived, it must not ask for
    // another id, and it must not be sent twice.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].url, urlOf("Security/TransactionUniqIdCreate"));
    // The token shows that the save passes its own bag on to the id call. No settings are given,
    // and they go out as null.
    EXPECT_EQ(ordered_json::parse(requests[0].body),
              (ordered_json{{"settings", nullptr}, {"userSessionKey", "authTok"}}));
    EXPECT_EQ(requests[1].url, urlOf("User/Inventory/SaveList"));
    // The answer to the id request stays internal; the caller hears only about the save.
    ASSERT_EQ(answers.count, 1);
    ASSERT_NE(answers.platformResult(), nullptr);
    EXPECT_EQ(answers.platformResult()->ErrorCode, 0);
}

TEST_F(TransactionStep, AFailedIdRequestSendsIdZeroAndSignsAnEmptyText) {
    // md5 of "gem,3;1700000000000TestSalt0123456789": the id adds nothing.
    struct Case {
        std::string_view label;
        std::optional<std::string> idReply;  // none: the transport fails
    };
    // Four ways to end up without an id: no reply at all, an error code, a success without a
    // Result, and text that is not JSON. All of them must lead to the same request.
    const std::vector<Case> cases{{"transport failure", std::nullopt},
                                  {"server error", R"({"r":{"ErrorCode":100,"ErrorMessage":"db"}})"},
                                  {"no id", R"({"r":{"ErrorCode":0}})"},
                                  {"not JSON", "<html>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own Platform, because a reply scripted for one case would otherwise
        // still answer in the next, and requests would add up.
        Platform local;
        if (c.idReply) local.reply("Security/TransactionUniqIdCreate", *c.idReply);
        local.reply("User/Inventory/SaveList", R"({"r":{"ErrorCode":0}})");
        Answers answers;
        auto call = saveList(answers.callback());
        start(*call, local.params(true));
        local.frames();
        auto sent = local.requestsTo("User/Inventory/SaveList");
        ASSERT_EQ(sent.size(), 1U);
        auto body = ordered_json::parse(sent[0].body);
        // A failed id request does not stop the save. It goes out with the number 0, while the
        // signed text has the server time directly after "gem,3;", without a 0 between them.
        EXPECT_EQ(body["transactionUniqId"], 0);
        EXPECT_EQ(body["sign"], "2daca16faf2f051bf7957cf27288196d");
        EXPECT_EQ(answers.count, 1);
    }
}

TEST_F(TransactionStep, ReadsTheIdFromANumberOrItsText) {
    struct Case {
        std::string_view label;
        calls::ResultData result;
        std::int64_t id;
    };
    auto reply = [](const char* record) {
        return std::make_shared<calls::PlatformCallResult>(ordered_json::parse(record));
    };
    // An id is accepted as a whole number or as a text that is a number throughout. "47x" gives 0
    // and not 47, and 4.5 is not cut to 4. An ErrorCode other than 0 discards the id even though a
    // Result is present. The large number needs more than 32 bits, so the id has to be carried in
    // 64.
    const std::vector<Case> cases{
        {"number", reply(R"({"ErrorCode":0,"Result":4711})"), 4711},
        {"large number", reply(R"({"ErrorCode":0,"Result":90071992547409})"), 90071992547409},
        {"text", reply(R"({"ErrorCode":0,"Result":"4711"})"), 4711},
        {"text with more", reply(R"({"ErrorCode":0,"Result":"47x"})"), 0},
        {"fraction", reply(R"({"ErrorCode":0,"Result":4.5})"), 0},
        {"object", reply(R"({"ErrorCode":0,"Result":{"Id":3}})"), 0},
        {"failed", reply(R"({"ErrorCode":101,"Result":4711})"), 0},
        {"no result", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Calls the reader directly on ready-made results, so these cases need neither a call nor
        // a request.
        EXPECT_EQ(cat::AbstractUniqueTransactionNetworkCall::transactionIdOf(c.result), c.id);
    }
}

TEST_F(TransactionStep, ABatchedSaveGoesWithoutIdTimeAndSign) {
    auto call = saveList();
    // Gives the call its bag but does not execute it, which leaves it as a batched call would be.
    // Id, time and sign are missing because this call adds them only on its own way out, once the
    // id is known.
    Engine::setServiceParams(*call, world.params(true));
    std::vector<std::string> keys;
    for (const auto& pair : call->paramData()) keys.push_back(pair.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"keyAndQuantityList", "transactionType", "transactionComment",
                                              "userSessionKey"}));
    // Pumps frames to show that setting the bag has not scheduled an id request for later.
    world.frames();
    EXPECT_TRUE(world.http->requests().empty());
}

TEST_F(TransactionStep, DestroyedWhileTheIdIsOnItsWaySendsNothingAndAnswersNothing) {
    world.reply("Security/TransactionUniqIdCreate", std::string(kTransactionReply));
    world.reply("User/Inventory/SaveList", R"({"r":{"ErrorCode":0}})");
    Answers answers;
    auto call = saveList(answers.callback());
    start(*call, world.params(true));
    // The id request goes out within start(), before any frame is pumped, so the destroy() below
    // hits the call while it is waiting.
    ASSERT_EQ(world.http->requests().size(), 1U);
    call->destroy();
    world.frames();
    EXPECT_EQ(world.http->requests().size(), 1U);
    // The pending id request has to be cancelled along with the call. Were it left running, its
    // answer would arrive at a call that has already been destroyed.
    EXPECT_EQ(world.http->activeCount(), 0U);
    EXPECT_EQ(answers.count, 0);
}

TEST_F(TransactionStep, StoppedWhileTheIdIsOnItsWayAnswersOnceAndSendsNothing) {
    world.reply("Security/TransactionUniqIdCreate", std::string(kTransactionReply));
    Answers answers;
    auto call = saveList(answers.callback());
    start(*call, world.params(true));
    // Unlike destroy(), stop() owes the caller an answer: exactly one, null because no data is
    // passed. The id that was on its way must neither trigger the save nor a second answer.
    call->stop();
    world.frames();
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.last, nullptr);
    EXPECT_TRUE(world.requestsTo("User/Inventory/SaveList").empty());
}

TEST_F(TransactionStep, WithoutAnAddressBothCallsAnswer1005AtOnce) {
    auto bag = world.params(true);
    // The address is the one value a request cannot do without. The token, salt and time stay in
    // the bag, so 1005 can only come from its absence.
    bag->removeData(ServiceParams::ORVENA_COMMON_SERVICE);
    Answers answers;
    auto call = saveList(answers.callback());
    start(*call, bag);
    // Checked before any frame is pumped: both the id call and the save after it fail inside
    // execute(), so the caller is answered before start() returns.
    ASSERT_EQ(answers.count, 1);
    ASSERT_NE(answers.platformResult(), nullptr);
    EXPECT_EQ(answers.platformResult()->ErrorCode, 1005);
    world.frames();
    EXPECT_TRUE(world.http->requests().empty());
    // Checked again after the frames, so that a delayed second answer from either call would be
    // noticed.
    EXPECT_EQ(answers.count, 1);
}

}  // namespace

/*
 * Builds the fixed table that gives, for each platform method path, the HTTP method, the order of
 * the call's own arguments, and the values taken at construction, at send time or after a
 * transaction id has come. Small constexpr helpers pair a value's name with its source, and
 * buildRows puts them together into rows. The table is built at the first lookup and only read
 * afterwards, so references into it stay good. Call classes pass the same path text to their base
 * class, so a path has to be spelled alike in both places.
 */
#include "services/platformservice/catalogue/CallCatalogue.hpp"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::platformservice::catalogue {

namespace {

using calls::ServiceParams;

constexpr std::string_view kPost = "POST";
constexpr std::string_view kGet = "GET";
// Used in two ways: the GameLeaderboard rows attach it to a construction parameter, the GameData
// rows to a value taken at send time.
constexpr std::string_view kDefaultDivision = "default";

// For a setting that is sent under the same name it is stored under, such as authorizationKey.
constexpr SendValue bag(std::string_view key) {
    return {key, SendSource::Service, key};
}
// For a setting whose sent name differs from its stored key: externalGameId, for one, is read from
// gameKey.
constexpr SendValue bag(std::string_view name, std::string_view key) {
    return {name, SendSource::Service, key};
}
// Takes one of the call's own arguments at send time instead of at construction. The rows that use
// it leave construction out, so that the argument is not listed twice. The name has to be one of
// the row's arguments.
constexpr SendValue arg(std::string_view name, std::string_view whenEmpty = {}) {
    return {name, SendSource::Argument, {}, whenEmpty};
}
constexpr SendValue ts() {
    return {"ts", SendSource::ServerTime, ServiceParams::START_SERVER_TIME};
}
// Carries no settings key. Each row that uses it also has ts() and names the own arguments to be
// signed in signedArguments, so a new signed row needs all three.
constexpr SendValue sign() {
    return {"sign", SendSource::Sign};
}

constexpr SendValue kAuthorization = bag(ServiceParams::AUTHORIZATION_KEY);
constexpr SendValue kUserAuthToken = bag(ServiceParams::USER_AUTH_TOKEN);
// The same stored token as kUserAuthToken under another sent name; the rows differ in which name
// they use, so the two are not interchangeable.
constexpr SendValue kSessionKey = bag("userSessionKey", ServiceParams::USER_AUTH_TOKEN);
constexpr SendValue kExternalGameId = bag("externalGameId", ServiceParams::GAME_KEY);

// The flag is set for the calls that return a list. GameData/Get checks the same keys but leaves
// the flag at its default, because it asks for a single entry.
ReplyCheck keyValueRows() {
    return {{"Key", "Value"}, true};
}
// Serves the two inventory list calls; User/Inventory/Get names the same three keys without the
// flag.
ReplyCheck inventoryRows() {
    return {{"Key", "PrivatePayload", "Quantity"}, true};
}

// Construction parameters named as the own arguments, in the same order.
std::vector<ConstructionParam> asGiven(std::initializer_list<std::string_view> names) {
    std::vector<ConstructionParam> params;
    params.reserve(names.size());
    // Only the name is filled in, so these parameters carry no substitute text. A row that needs
    // one, such as gameDivision in GameLeaderboard/Save, spells its parameters out instead.
    for (auto name : names) params.push_back({name});
    return params;
}

// Names are kept as string_view, so each must refer to text that lasts as long as the table.
// String literals and the ServiceParams constants do; a view of a local std::string would dangle
// once this function returns.
std::vector<CallDescription> buildRows() {
    // One list serves User/Details/Save three times: as its arguments, as its signed arguments
    // and, through detailParams, as its construction parameters. A name added here enters all
    // three, and its place sets the argument's position.
    const std::vector<std::string_view> details{"username", "fullName", "firstName", "lastName",
                                                "gender",   "birthday", "email",     "subscriptionFlag",
                                                "city",     "state",    "country",   "localeKey"};
    std::vector<ConstructionParam> detailParams;
    // Does the work of asGiven, which takes an initializer_list and so cannot be given this
    // vector.
    for (auto name : details) detailParams.push_back({name});

    // Designated initializers must follow the order in which the members are declared, so a new
    // field goes into a row at its declared place or the code does not compile. A row leaves out
    // what it does not need: ABTest/GetList has only a path and a method. User/Inventory/SaveList
    // is the one row with afterTransaction, since its time and signature are listed after the
    // transaction id.
    return {
        {.methodPath = "User/Authenticate",
         .requestMethod = kPost,
         .arguments = {"IP", "location", "rs"},
         .atSend = {bag(ServiceParams::ORVENA_KEY),
                    bag("externalUserAuthToken", ServiceParams::FB_APP_ACCESSTOKEN),
                    kAuthorization,
                    arg("IP"),
                    arg("location"),
                    arg("rs"),
                    {"forceCreate", SendSource::True}}},
        {.methodPath = "User/AuthenticateLogin",
         .requestMethod = kPost,
         .arguments = {"login", "password", "IP", "location", "rs", "forceCreate"},
         .construction = asGiven({"login", "password", "IP", "location", "rs", "forceCreate"}),
         .atSend = {kAuthorization}},
        {.methodPath = "User/Details/GetList",
         .requestMethod = kPost,
         .arguments = {"logins"},
         .construction = asGiven({"logins"}),
         .atSend = {kAuthorization}},
        {.methodPath = "User/Details/Save",
         .requestMethod = kPost,
         .arguments = details,
         .construction = detailParams,
         .atSend = {ts(), sign(), kUserAuthToken},
         .signedArguments = details},
        {.methodPath = "GameLeaderboard/GetPage",
         .requestMethod = kPost,
         .arguments = {"gameKey", "gameDivision", "timeFrame", "pageSize", "pageNumber", "offset", "logins"},
         .construction = {{"gameKey"},
                          {"gameDivision", kDefaultDivision},
                          {"timeFrame"},
                          {"pageSize"},
                          {"pageNumber"},
                          {"offset"},
                          {"logins"}},
         .atSend = {kAuthorization}},
        {.methodPath = "GameLeaderboard/Save",
         .requestMethod = kPost,
         .arguments = {"gameKey", "gameDivision", "value", "isReplaceValue"},
         .construction = {{"gameKey"}, {"gameDivision", kDefaultDivision}, {"value"}, {"isReplaceValue"}},
         .atSend = {ts(), kUserAuthToken, sign()},
         .signedArguments = {"value", "isReplaceValue"}},
        {.methodPath = "UniversalLeaderboard/GetPage",
         .requestMethod = kPost,
         .arguments = {"leaderboardKey", "timeFrame", "pageSize", "pageNumber", "offset", "userIds", "userDataKeys"},
         .construction =
             asGiven({"leaderboardKey", "timeFrame", "pageSize", "pageNumber", "offset", "userIds", "userDataKeys"}),
         .atSend = {kAuthorization}},
        {.methodPath = "UniversalLeaderboard/SavePoints",
         .requestMethod = kPost,
         .arguments = {"leaderboardKey", "value", "isReplaceValue"},
         .construction = asGiven({"leaderboardKey", "value", "isReplaceValue"}),
         .atSend = {kSessionKey, ts(), sign()},
         .signedArguments = {"value", "isReplaceValue"}},
        {.methodPath = "User/OrvenaData/GetList",
         .requestMethod = kPost,
         .arguments = {"keys", "logins"},
         .construction = asGiven({"keys", "logins"}),
         .atSend = {kAuthorization},
         .replyCheck = keyValueRows()},
        {.methodPath = "User/OrvenaData/Save",
         .requestMethod = kPost,
         .arguments = {"key", "value", "expirationDate", "referralUserLogin", "access"},
         .construction = asGiven({"key", "value", "expirationDate", "referralUserLogin", "access"}),
         .atSend = {kAuthorization, kUserAuthToken, ts(), sign()},
         .signedArguments = {"key", "value"}},
        {.methodPath = "GameData/Get",
         .requestMethod = kGet,
         .arguments = {"gameDivision", "key"},
         .atSend = {kExternalGameId, arg("gameDivision", kDefaultDivision), arg("key")},
         .replyCheck = {.keys = {"Key", "Value"}}},
        {.methodPath = "GameData/GetList",
         .requestMethod = kPost,
         .arguments = {"gameDivision", "keys"},
         .atSend = {kExternalGameId, arg("gameDivision", kDefaultDivision), arg("keys")},
         .replyCheck = keyValueRows()},
        {.methodPath = "ABTest/AssignUserToGroup",
         .requestMethod = kPost,
         .arguments = {"testKey", "groupKey"},
         .construction = asGiven({"testKey", "groupKey"}),
         .atSend = {kSessionKey}},
        {.methodPath = "ABTest/Get", .requestMethod = kGet, .arguments = {"key"}, .construction = asGiven({"key"})},
        {.methodPath = "ABTest/GetList", .requestMethod = kGet},
        {.methodPath = "ABTest/UserGroup/Get",
         .requestMethod = kPost,
         .arguments = {"testKey", "autoAssign"},
         .construction = asGiven({"testKey", "autoAssign"}),
         .atSend = {kSessionKey}},
        {.methodPath = "ABTest/UserTest/GetList", .requestMethod = kGet, .atSend = {kSessionKey}},
        // The user id is taken and not sent: the inventory asked for is always the player's own.
        {.methodPath = "User/Inventory/GetAll",
         .requestMethod = kGet,
         .arguments = {"userId", "includeEmpty"},
         .construction = asGiven({"includeEmpty"}),
         .atSend = {kAuthorization, bag("userId", ServiceParams::LOGIN)},
         .replyCheck = inventoryRows()},
        {.methodPath = "User/Inventory/Get",
         .requestMethod = kGet,
         .arguments = {"key", "userId"},
         .construction = asGiven({"key"}),
         .atSend = {{"userId", SendSource::LoginWhenMe, ServiceParams::LOGIN}, kAuthorization},
         .replyCheck = {.keys = {"Key", "PrivatePayload", "Quantity"}}},
        {.methodPath = "User/Inventory/GetCategory",
         .requestMethod = kGet,
         .arguments = {"userId", "categoryKey", "recursive"},
         .construction = asGiven({"userId", "categoryKey", "recursive"}),
         .atSend = {{"userId", SendSource::LoginWhenMissing, ServiceParams::LOGIN}, kAuthorization},
         .replyCheck = inventoryRows()},
        {.methodPath = "User/Inventory/SaveList",
         .requestMethod = kPost,
         .arguments = {"keyAndQuantityList", "transactionType", "transactionComment"},
         .construction = asGiven({"keyAndQuantityList", "transactionType", "transactionComment"}),
         .atSend = {kSessionKey},
         .afterTransaction = {{"transactionUniqId", SendSource::TransactionId}, ts(), sign()},
         .signedArguments = {"keyAndQuantityList"}},
        {.methodPath = "Security/TransactionUniqIdCreate",
         .requestMethod = kPost,
         .arguments = {"settings"},
         .construction = asGiven({"settings"}),
         .atSend = {kSessionKey}},
    };
}

}  // namespace

// Finds an argument's zero-based position by a linear search. In the GameLeaderboard/GetPage row
// "pageSize" gives 3, after gameKey, gameDivision and timeFrame. Reordering a row's arguments
// therefore changes the positions that callers get.
std::size_t CallDescription::argumentIndex(std::string_view name) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == name) return i;
    }
    // An unknown name is a mistake in the program and not bad input, so it throws and there is no
    // "not found" value to check for.
    throw std::logic_error("call " + std::string(methodPath) + " has no argument " + std::string(name));
}

const std::vector<CallDescription>& CallCatalogue::rows() {
    // Built once, on the first call; the language makes that safe when several threads arrive
    // together. Being const, the vector never reallocates, so references to its rows hold.
    static const std::vector<CallDescription> kRows = buildRows();
    return kRows;
}

const CallDescription& CallCatalogue::row(std::string_view methodPath) {
    // The whole path is compared, case included, so "ABTest/Get" does not match "ABTest/GetList".
    // The first match wins, which means a second row with the same path would never be found.
    for (const auto& row : rows()) {
        if (row.methodPath == methodPath) return row;
    }
    throw std::logic_error("no catalogue row for " + std::string(methodPath));
}

}  // namespace services::platformservice::catalogue

#include "support/kit/PlatformFake.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <tuple>
#include <variant>

#include "core/common/util/NumberText.hpp"

namespace kit {

namespace {

using Json = PlatformFake::Json;

// 86,400,000, which still fits an int, so the multiplication cannot overflow before it is widened.
constexpr std::int64_t kDayMs = 24 * 3'600'000;

/// The parameters that each signed method signs, in order; "ts" follows them.
const std::map<std::string, std::vector<std::string>, std::less<>>& signedParameters() {
    // The order within each list is part of the protocol: signature() joins the values in just
    // this order, so moving a name changes the digest and refuses every client that signs the old
    // way. A method without an entry is not checked at all.
    static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
        {"User/Details/Save",
         {"username", "fullName", "firstName", "lastName", "gender", "birthday", "email", "subscriptionFlag", "city",
          "state", "country", "localeKey"}},
        {"GameLeaderboard/Save", {"value", "isReplaceValue"}},
        {"UniversalLeaderboard/SavePoints", {"value", "isReplaceValue"}},
        {"User/OrvenaData/Save", {"key", "value"}},
        {"User/Inventory/SaveList", {"keyAndQuantityList", "transactionUniqId"}},
    };
    return table;
}

// Gives -1 for anything but a hex digit, which is how urlDecoded() recognises a broken escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "+" into a space and "%2F" into 2 * 16 + 15 = 47, a slash. A "%" without two hex digits
// after it is kept as it stands, so "100%" comes out unchanged rather than failing.
std::string urlDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

/// The URL variables of a query as an object of texts; a later name wins.
Json queryParameters(std::string_view query) {
    Json out = Json::object();
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without a further "&" the rest becomes empty, which ends the loop after this last pair.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        const std::string name = urlDecoded(pair.substr(0, eq));
        // Splits at the first "=" only: "a=b=c" gives "b=c" for "a", while a bare "flag" gives an
        // empty text.
        out[name] = eq == std::string_view::npos ? std::string{} : urlDecoded(pair.substr(eq + 1));
    }
    return out;
}

// Null and missing values become an empty text, so callers can test both with empty(). Numbers,
// booleans and lists take the same spelling that signedText() gives them for a digest.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return PlatformFake::signedText(value).value_or(std::string{});
}

// Accepts a JSON number or a text that is a number from start to end, since parameters from a
// query arrive as texts.
std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // Refuses trailing characters ("12abc") and values that overflow to infinity ("1e999").
    if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return std::nullopt;
    return parsed;
}

// Takes the JSON boolean or the exact text "true"; "1" and "True" count as false.
bool flagOf(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return textOf(value) == "true";
}

// A missing parameter comes back as null, so callers treat it like one sent as null and need no
// lookup check of their own.
Json param(const Json& params, std::string_view name) {
    const auto it = params.find(name);
    return it == params.end() ? Json() : *it;
}

// Splits a comma-separated text and drops empty items: "a,,b" gives "a" and "b", and an empty or
// missing value gives an empty list. What an empty list means is up to the caller: no filter in
// some places, no rows in others.
std::vector<std::string> listOf(const Json& value) {
    std::vector<std::string> out;
    const std::string text = textOf(value);
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty()) out.push_back(std::move(item));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Data seeded through putGameData() is stored under the division as given, so a value meant for
// requests without a "gameDivision" has to be put under "default".
std::string divisionOf(const Json& params) {
    std::string division = textOf(param(params, "gameDivision"));
    return division.empty() ? "default" : division;
}

// A success carries "Result" even when that is null, while a refusal leaves it out unless one is
// given. "ErrorCode" is present in both, and answer() and batch() read it for the record of
// handled calls.
Json record(int code, std::string message = {}, Json result = Json()) {
    Json out = {{"ErrorCode", code}};
    if (!message.empty()) out["ErrorMessage"] = std::move(message);
    if (!result.is_null() || code == 0) out["Result"] = std::move(result);
    return out;
}

// Uses the low four bits of each of 32 draws. It advances the shared generator, so the State's
// mutex must be held.
std::string hex32(std::mt19937_64& random) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) out += kDigits[random() & 0xF];
    return out;
}

}  // namespace

struct PlatformFake::State {
    struct Token {
        std::string login;
        std::int64_t expiresAtMs = 0;
    };
    struct Score {
        double value = 0;
        std::int64_t savedAtMs = 0;
    };
    struct Item {
        std::string payload;
        double quantity = 0;
        std::string category;
    };
    using Board = std::map<std::string, Score>;  // login to score

    const platform::time::IClock& clock;
    Config config;
    mutable std::mutex mutex;
    std::mt19937_64 random{std::random_device{}()};
    std::map<std::string, std::deque<ReplyFault>, std::less<>> faults;
    std::map<std::string, std::string> loginsBySocialToken;
    std::map<std::string, std::string> plannedLogins;
    std::function<std::optional<std::string>(const std::string&)> loginOf;
    std::map<std::string, Token> tokens;
    std::map<std::pair<std::string, std::string>, Board> boards;  // (game key, division)
    std::map<std::tuple<std::string, std::string, std::string>, std::string> gameData;
    std::map<std::string, std::map<std::string, std::string>> orvenaData;  // login to key to value
    std::map<std::string, std::map<std::string, Item>> inventories;        // login to key to item
    std::vector<Handled> handled;
    std::function<void(const Handled&)> observer;

    // Runs the observer with the mutex held, so an observer must not call back into PlatformFake
    // methods that lock it. The reference it receives points into the vector and may dangle once
    // another entry is added; copy what is to be kept.
    void note(Handled answer) {
        handled.push_back(std::move(answer));
        if (observer) observer(handled.back());
    }

    State(const platform::time::IClock& c, Config cfg) : clock(c), config(std::move(cfg)) {}

    [[nodiscard]] std::int64_t now() const { return clock.wallClockMs(); }

    Reply answer(const Recorded& request);
    Json call(const std::string& method, const Json& params);
    Json batch(const Json& params);
    /// The login behind the request's token, or the refusal record.
    std::variant<std::string, Json> session(const Json& params) const;
    /// The signature check of a signed method; none when it passes (or the method signs nothing).
    std::optional<Json> refusedSignature(const std::string& method, const Json& params) const;
    /// A record with a signed `Result`: `rows` of `fields` (one object when `single`).
    Json signedRecord(const Json& result, const std::vector<std::string>& fields) const;

    Json authenticate(const Json& params);
    Json getPage(const Json& params) const;
    Json save(const Json& params, const std::string& login);
    Json gameDataGet(const Json& params) const;
    Json gameDataList(const Json& params) const;
    Json orvenaDataList(const Json& params) const;
    Json inventory(const std::string& method, const Json& params) const;
};

PlatformFake::PlatformFake(const platform::time::IClock& clock, Config config)
    : state_(std::make_shared<State>(clock, std::move(config))) {}

// The path up to and including the slash before the method name; answer() splits the same shape
// apart again.
std::string PlatformFake::key() const {
    return std::string(kServicePath) + state_->config.orvenaKey + "/";
}

std::string PlatformFake::pathOf(std::string_view method) const {
    return key() + std::string(method);
}

// The lambda captures the shared State rather than `this`, so the PlatformFake may go before the
// server does. The ping path gets an exact route, which beats the prefix; its requests never reach
// answer() and are not noted.
void PlatformFake::mountOn(KitServer& server) const {
    server.routePrefix(std::string(kServicePath),
                       [state = state_](const Recorded& request) { return state->answer(request); });
    server.route(state_->config.pingPath, [](const Recorded&) { return Reply{.status = 200, .body = "{}"}; });
}

// Queues `times` copies behind those already planned for the method; zero or less adds nothing.
// Faults are looked up by the method in the request path only, so an entry inside a batch is
// unaffected, while "Misc/BatchExecute" itself can be given one.
void PlatformFake::plan(std::string_view method, ReplyFault fault, int times) {
    const std::lock_guard lock(state_->mutex);
    auto& queue = state_->faults[std::string(method)];
    for (int i = 0; i < times; ++i) queue.push_back(fault);
}

void PlatformFake::clearPlan() {
    const std::lock_guard lock(state_->mutex);
    state_->faults.clear();
}

// Has to come before the first authentication with this social token: from then on the login is
// fixed and a later change here has no effect.
void PlatformFake::setLogin(const std::string& socialToken, const std::string& login) {
    const std::lock_guard lock(state_->mutex);
    state_->plannedLogins[socialToken] = login;
}

void PlatformFake::setLoginOf(std::function<std::optional<std::string>(const std::string& socialToken)> loginOf) {
    const std::lock_guard lock(state_->mutex);
    state_->loginOf = std::move(loginOf);
}

void PlatformFake::putScore(const std::string& gameKey, const std::string& division, const std::string& login,
                            double value) {
    const std::lock_guard lock(state_->mutex);
    state_->boards[{gameKey, division}][login] = State::Score{value, state_->now()};
}

void PlatformFake::putGameData(const std::string& gameKey, const std::string& division, const std::string& key,
                               const std::string& value) {
    const std::lock_guard lock(state_->mutex);
    state_->gameData[{gameKey, division, key}] = value;
}

void PlatformFake::putOrvenaData(const std::string& login, const std::string& key, const std::string& value) {
    const std::lock_guard lock(state_->mutex);
    state_->orvenaData[login][key] = value;
}

void PlatformFake::putInventory(const std::string& login, const std::string& key, const std::string& privatePayload,
                                double quantity, const std::string& category) {
    const std::lock_guard lock(state_->mutex);
    state_->inventories[login][key] = State::Item{privatePayload, quantity, category};
}

// The value now held on the board, which a replacing save may have made lower than an earlier one;
// none when the board or the login's row does not exist.
std::optional<double> PlatformFake::best(const std::string& gameKey, const std::string& division,
                                         const std::string& login) const {
    const std::lock_guard lock(state_->mutex);
    const auto board = state_->boards.find({gameKey, division});
    if (board == state_->boards.end()) return std::nullopt;
    const auto row = board->second.find(login);
    if (row == board->second.end()) return std::nullopt;
    return row->second.value;
}

// Hands out a copy, so a test can walk it while the server thread goes on adding entries.
std::vector<PlatformFake::Handled> PlatformFake::handled() const {
    const std::lock_guard lock(state_->mutex);
    return state_->handled;
}

void PlatformFake::onHandled(std::function<void(const Handled&)> observer) {
    const std::lock_guard lock(state_->mutex);
    state_->observer = std::move(observer);
}

std::size_t PlatformFake::tokensHandedOut() const {
    const std::lock_guard lock(state_->mutex);
    return state_->tokens.size();
}

// Milliseconds since the epoch with a fixed zero offset: 0 becomes "/Date(0+0000)/".
std::string PlatformFake::serverDate(std::int64_t ms) {
    return "/Date(" + std::to_string(ms) + "+0000)/";
}

// The spelling of one value inside a digest, or none when it adds nothing. Null and the text
// "null" are treated alike.
std::optional<std::string> PlatformFake::signedText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (text == "null") return std::nullopt;
        return text;
    }
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Goes through double, so whole numbers are exact only up to 2^53; millisecond time stamps lie
    // far below that.
    if (value.is_number()) return core::common::util::numberToText(value.get<double>());
    return value.dump();
}

// Joins the values without separators, appends the salt and gives the MD5 as 32 lower-case hex
// digits. Values that signedText() drops leave no trace: "a", null, "b" hash as "ab" plus the
// salt. The same function checks requests and signs replies, so a change here shifts both.
std::string PlatformFake::signature(const std::vector<Json>& values, std::string_view salt) {
    std::string text;
    for (const Json& value : values)
        if (auto part = signedText(value)) text += *part;
    text += salt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 0xF];
    }
    return out;
}

Reply PlatformFake::State::answer(const Recorded& request) {
    // Relies on the prefix route: only paths that begin with the service path arrive here, so the
    // cut cannot run past the end.
    const std::string_view rest = std::string_view(request.path).substr(kServicePath.size());
    const auto slash = rest.find('/');
    const std::string product(rest.substr(0, slash));
    // Cuts at the first slash only, so the method keeps its own slashes, as in
    // "User/Inventory/GetAll". Without a slash the whole rest is the product and the method is
    // empty.
    const std::string method(slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1));

    Json params = queryParameters(request.query);
    if (request.method == "POST" && !request.body.empty()) {
        // With exceptions switched off, broken JSON yields a discarded value; that is no object
        // either, so it ends in the same refusal as a list or a number.
        const Json body = Json::parse(request.body, nullptr, false);
        if (body.is_object()) {
            // Body members override query variables of the same name and keep their JSON type,
            // while query values are texts.
            for (const auto& [name, value] : body.items()) params[name] = value;
        } else {
            params = Json();  // a body that is not an object
        }
    }

    // Held to the end of the function, so a call, its planned fault and its note are one step for
    // other threads.
    const std::lock_guard lock(mutex);
    Json answered;
    if (product != config.orvenaKey)
        answered = record(kWrongProductKey, "Wrong product key");
    else if (!params.is_object())
        answered = record(kBadParameters, "The body is not a JSON object");
    else if (method == "Misc/BatchExecute")
        answered = batch(params);
    else
        answered = call(method, params);

    std::string fault;
    // Applied after the call has run, so a score saved by a request with a planned fault is saved
    // all the same. Refusals use up a planned fault too.
    if (auto planned = faults.find(method); planned != faults.end() && !planned->second.empty()) {
        const ReplyFault next = planned->second.front();
        planned->second.pop_front();
        switch (next) {
            case ReplyFault::WrongSign:
                // A well-formed digest of some other text, so a client fails at comparing it, not
                // at reading it.
                answered["sign"] = signature({Json("not the reply")}, config.salt);
                if (!answered.contains("ts")) answered["ts"] = now();
                fault = "wrong sign";
                break;
            case ReplyFault::MissingSign:
                answered.erase("sign");
                fault = "missing sign";
                break;
            case ReplyFault::ZeroTs:
                // The signature is left as it was computed, over the real time stamp.
                answered["ts"] = 0;
                fault = "ts 0";
                break;
            case ReplyFault::NoWrapper:
                // Only the label is set here; the reply is sent bare further down, once it has
                // been noted.
                fault = "no wrapper";
                break;
        }
    }
    note({method, answered.value("ErrorCode", 0), fault});
    if (fault == "no wrapper") return Reply{.status = 200, .body = answered.dump()};
    // The wrapper is named after the last part of the method: "User/Inventory/GetAll" gives
    // "GetAllResult", and an empty method "UnknownResult". Refusals are also sent with HTTP status
    // 200; only "ErrorCode" tells them apart.
    const std::string name = method.substr(method.rfind('/') == std::string::npos ? 0 : method.rfind('/') + 1);
    return Reply{.status = 200, .body = Json{{(name.empty() ? "Unknown" : name) + "Result", answered}}.dump()};
}

// Reads "userSessionKey" only when "userAuthToken" is missing or empty.
std::variant<std::string, Json> PlatformFake::State::session(const Json& params) const {
    std::string token = textOf(param(params, "userAuthToken"));
    if (token.empty()) token = textOf(param(params, "userSessionKey"));
    if (token.empty()) return record(kSessionUndefined, "No user session");
    const auto found = tokens.find(token);
    if (found == tokens.end()) return record(kSessionIncorrect, "The user session is not known");
    // The bound is inclusive: a token whose expiry equals the current time is already refused.
    // Using a token does not extend it.
    if (found->second.expiresAtMs <= now()) return record(kSessionExpired, "The user session has expired");
    return found->second.login;
}

std::optional<Json> PlatformFake::State::refusedSignature(const std::string& method, const Json& params) const {
    const auto names = signedParameters().find(method);
    if (names == signedParameters().end()) return std::nullopt;
    const Json ts = param(params, "ts");
    const std::string sign = textOf(param(params, "sign"));
    if (sign.empty()) return record(kRefusedSignature, "The request carries no signature");
    // A stamp that is missing, not a number or zero is refused before any digest is computed.
    if (ts.is_null() || textOf(ts).empty() || numberOf(ts).value_or(0) == 0)
        return record(kRefusedSignature, "The request carries no time stamp");
    std::vector<Json> values;
    for (const std::string& name : names->second) {
        Json value = param(params, name);
        // A zero id, as a number or as "0", signs as an empty text. A missing one falls to -1
        // here, stays null and adds nothing either.
        if (name == "transactionUniqId" && numberOf(value).value_or(-1) == 0) value = "";
        values.push_back(std::move(value));
    }
    // Signed as received and after the named values, matching the order in signedRecord().
    values.push_back(ts);
    if (signature(values, config.salt) != sign) return record(kRefusedSignature, "The signature does not match");
    return std::nullopt;
}

// Puts the fields row by row into the digest: rows {Key: "a", Value: "x"} and {Key: "b", Value:
// "y"} sign as "axby", then the time stamp, then the salt. An empty list signs the stamp alone.
// The order of `fields` and of the rows both matter to a client that recomputes it.
Json PlatformFake::State::signedRecord(const Json& result, const std::vector<std::string>& fields) const {
    std::vector<Json> values;
    const auto addRow = [&](const Json& row) {
        for (const std::string& field : fields) values.push_back(row.is_object() ? param(row, field) : Json());
    };
    if (result.is_array()) {
        for (const Json& row : result) addRow(row);
    } else {
        addRow(result);
    }
    // Read once, so the stamp in the digest and the one sent are the same even if the clock moves
    // on.
    const std::int64_t ts = now();
    values.emplace_back(ts);
    Json out = record(0, {}, result);
    out["sign"] = signature(values, config.salt);
    out["ts"] = ts;
    return out;
}

Json PlatformFake::State::call(const std::string& method, const Json& params) {
    // Comes before everything else, so a badly signed save is refused for its signature even when
    // its session is bad as well.
    if (auto refused = refusedSignature(method, params)) return *refused;
    if (method == "Misc/GetServerTime") return record(0, {}, serverDate(now()));
    if (method == "Misc/Ping" || method == "misc/ping") return record(0, {}, true);
    if (method == "User/Authenticate") return authenticate(params);
    if (method == "GameLeaderboard/GetPage") return getPage(params);
    if (method == "GameLeaderboard/Save") {
        auto who = session(params);
        if (auto* refusal = std::get_if<Json>(&who)) return *refusal;
        // The login comes from the token, not from a parameter, so a score goes to whoever
        // authenticated.
        return save(params, std::get<std::string>(who));
    }
    if (method == "GameData/Get") return gameDataGet(params);
    if (method == "GameData/GetList") return gameDataList(params);
    if (method == "User/OrvenaData/GetList") return orvenaDataList(params);
    // Lets through any method with this beginning; inventory() refuses those it does not know.
    if (method.starts_with("User/Inventory/Get")) return inventory(method, params);
    return record(kUnknownMethod, "The fake does not serve " + method);
}

// Runs the entries in order, each with its own "Params" only; the batch's other parameters are not
// passed down. A refused entry does not stop the rest, and the batch itself still reports code 0,
// so each "MethodResult" must be looked at separately.
Json PlatformFake::State::batch(const Json& params) {
    const Json methods = param(params, "methods");
    if (!methods.is_array()) return record(kBadParameters, "\"methods\" must be a list");
    Json results = Json::array();
    for (const Json& entry : methods) {
        Json inner = Json::object();
        // An entry that is not an object goes on with no parameters and an empty name and ends as
        // an unknown method, which keeps the results in step with the entries.
        const Json list = entry.is_object() ? param(entry, "Params") : Json();
        if (list.is_array())
            for (const Json& pair : list)
                if (pair.is_object() && param(pair, "Name").is_string())
                    inner[param(pair, "Name").get<std::string>()] = param(pair, "Value");
        const std::string name = entry.is_object() ? textOf(param(entry, "MethodName")) : std::string{};
        // A batch names a method without its slashes.
        static const std::vector<std::string> kKnown = {"Misc/GetServerTime",
                                                        "Misc/Ping",
                                                        "User/Authenticate",
                                                        "GameLeaderboard/GetPage",
                                                        "GameLeaderboard/Save",
                                                        "GameData/Get",
                                                        "GameData/GetList",
                                                        "User/OrvenaData/GetList",
                                                        "User/Inventory/GetAll",
                                                        "User/Inventory/Get",
                                                        "User/Inventory/GetCategory",
                                                        "User/Details/Save",
                                                        "UniversalLeaderboard/SavePoints",
                                                        "User/OrvenaData/Save",
                                                        "User/Inventory/SaveList"};
        // A name that matches no known method is used unchanged, so one written with its slashes
        // works too.
        std::string method = name;
        for (const std::string& known : kKnown) {
            std::string flat = known;
            // "User/OrvenaData/GetList" becomes "UserOrvenaDataGetList", the form compared with
            // the entry's name.
            std::erase(flat, '/');
            if (flat == name) method = known;
        }
        Json answered = call(method, inner);
        // Must read the code before the record is moved away below. Entries are noted here, ahead
        // of the batch that holds them.
        note({method, answered.value("ErrorCode", 0), ""});
        results.push_back(Json{{"MethodResult", std::move(answered)}});
    }
    return record(0, {}, std::move(results));
}

Json PlatformFake::State::authenticate(const Json& params) {
    if (textOf(param(params, "orvenaKey")) != config.orvenaKey) return record(kWrongProductKey, "Wrong product key");
    const std::string social = textOf(param(params, "externalUserAuthToken"));
    if (social.empty()) return record(kSessionUndefined, "No social-network token");
    bool isNew = false;
    auto known = loginsBySocialToken.find(social);
    if (known == loginsBySocialToken.end()) {
        isNew = true;
        const auto planned = plannedLogins.find(social);
        std::optional<std::string> resolved;
        if (planned == plannedLogins.end() && loginOf) resolved = loginOf(social);
        const std::string login = planned != plannedLogins.end() ? planned->second
                                  : resolved                     ? *resolved
                                             : "player-" + std::to_string(loginsBySocialToken.size() + 1);
        known = loginsBySocialToken.emplace(social, login).first;
    }
    const std::string token = hex32(random);
    const std::int64_t expires = now() + kTokenLifeMs;
    tokens[token] = Token{known->second, expires};
    return record(
        0, {},
        Json{{"AuthToken", token}, {"IsNewUser", isNew}, {"ExpiresIn", Json{{"DateTime", serverDate(expires)}}}});
}

Json PlatformFake::State::getPage(const Json& params) const {
    const std::string gameKey = textOf(param(params, "gameKey"));
    if (gameKey.empty()) return record(kBadParameters, "\"gameKey\" is missing");
    const std::string frame = textOf(param(params, "timeFrame"));
    // Any other frame, or none, reaches back without limit.
    const std::int64_t since = frame == "day" ? now() - kDayMs : frame == "week" ? now() - 7 * kDayMs : INT64_MIN;
    const std::vector<std::string> wanted = listOf(param(params, "logins"));

    std::vector<std::pair<std::string, double>> rows;
    if (const auto board = boards.find({gameKey, divisionOf(params)}); board != boards.end()) {
        for (const auto& [login, score] : board->second) {
            // Looks at when the held score was saved. A best from last week is missing from the
            // "day" page even if a lower score was sent today, as save() ignored that one.
            if (score.savedAtMs < since) continue;
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), login) == wanted.end()) continue;
            rows.emplace_back(login, score.value);
        }
    }
    // Equal values keep the board's order, which is by login, so pages are repeatable.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto size = static_cast<std::int64_t>(numberOf(param(params, "pageSize")).value_or(0));
    const auto number = static_cast<std::int64_t>(numberOf(param(params, "pageNumber")).value_or(0));
    const auto offset = static_cast<std::int64_t>(numberOf(param(params, "offset")).value_or(0));
    // Pages count from 0: size 10, number 2 and offset 5 start at row 25. A negative start is
    // raised to 0.
    const std::int64_t first = std::max<std::int64_t>(0, offset + (size > 0 ? number * size : 0));
    Json page = Json::array();
    // Without a positive size the page runs to the last row. "Rank" is the place among the rows
    // left after the time and login filters, not on the full board, and ties get different ranks.
    for (std::int64_t i = first; i < static_cast<std::int64_t>(rows.size()) && (size <= 0 || i < first + size); ++i)
        page.push_back(Json{{"Login", rows[static_cast<std::size_t>(i)].first},
                            {"Rank", i + 1},
                            {"Value", rows[static_cast<std::size_t>(i)].second}});
    return record(0, {}, std::move(page));
}

Json PlatformFake::State::save(const Json& params, const std::string& login) {
    const std::string gameKey = textOf(param(params, "gameKey"));
    const auto value = numberOf(param(params, "value"));
    if (gameKey.empty() || !value) return record(kBadParameters, "\"gameKey\" and \"value\" are required");
    // Creates the board when it is new, which is why the parameters are checked first.
    Board& board = boards[{gameKey, divisionOf(params)}];
    const auto held = board.find(login);
    // Keeps the higher score: with 50 held, 40 changes nothing unless "isReplaceValue" is set. An
    // equal score does not replace either, so its old save time stays.
    if (held == board.end() || flagOf(param(params, "isReplaceValue")) || *value > held->second.value)
        board[login] = Score{*value, now()};
    // Reports the value held after the call, which need not be the one sent.
    return record(0, {}, Json{{"Login", login}, {"Value", board[login].value}});
}

Json PlatformFake::State::gameDataGet(const Json& params) const {
    const std::string key = textOf(param(params, "key"));
    const auto found = gameData.find({textOf(param(params, "externalGameId")), divisionOf(params), key});
    // An unknown key is answered as a success with an empty value, whereas gameDataList() leaves
    // such a key out.
    const std::string value = found == gameData.end() ? std::string{} : found->second;
    return signedRecord(Json{{"Key", key}, {"Value", value}}, {"Key", "Value"});
}

Json PlatformFake::State::gameDataList(const Json& params) const {
    Json rows = Json::array();
    // Rows follow the order of the request, and a key asked for twice appears twice.
    for (const std::string& key : listOf(param(params, "keys"))) {
        const auto found = gameData.find({textOf(param(params, "externalGameId")), divisionOf(params), key});
        if (found != gameData.end()) rows.push_back(Json{{"Key", key}, {"Value", found->second}});
    }
    return signedRecord(rows, {"Key", "Value"});
}

// The two lists differ when empty: no "keys" means every key, no "logins" means no rows.
Json PlatformFake::State::orvenaDataList(const Json& params) const {
    const std::vector<std::string> keys = listOf(param(params, "keys"));
    Json rows = Json::array();
    for (const std::string& login : listOf(param(params, "logins"))) {
        const auto data = orvenaData.find(login);
        if (data == orvenaData.end()) continue;
        for (const auto& [key, value] : data->second)
            if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
                rows.push_back(Json{{"Login", login}, {"Key", key}, {"Value", value}});
    }
    // "Login" is sent in each row but is not part of the digest.
    return signedRecord(rows, {"Key", "Value"});
}

Json PlatformFake::State::inventory(const std::string& method, const Json& params) const {
    // The order in which each row enters the digest.
    static const std::vector<std::string> kFields = {"Key", "PrivatePayload", "Quantity"};
    const std::string login = textOf(param(params, "userId"));
    const auto items = inventories.find(login);
    const auto row = [](const std::string& key, const Item& item) {
        return Json{{"Key", key}, {"PrivatePayload", item.payload}, {"Quantity", item.quantity}};
    };
    if (method == "User/Inventory/Get") {
        const std::string key = textOf(param(params, "key"));
        // Stays at its defaults for an unknown login or key, so the reply is a signed row with an
        // empty payload and quantity 0, not a refusal.
        Item item;
        if (items != inventories.end())
            if (const auto found = items->second.find(key); found != items->second.end()) item = found->second;
        return signedRecord(row(key, item), kFields);
    }
    if (method != "User/Inventory/GetAll" && method != "User/Inventory/GetCategory")
        return record(kUnknownMethod, "The fake does not serve " + method);
    const bool all = method == "User/Inventory/GetAll";
    const bool includeEmpty = flagOf(param(params, "includeEmpty"));
    const std::string category = textOf(param(params, "categoryKey"));
    Json rows = Json::array();
    if (items != inventories.end())
        for (const auto& [key, item] : items->second) {
            // For GetAll, items of quantity 0 are skipped unless "includeEmpty" is set. For
            // GetCategory only the category decides, so its empty items are listed regardless of
            // that flag.
            if (all ? (item.quantity == 0 && !includeEmpty) : item.category != category) continue;
            rows.push_back(row(key, item));
        }
    return signedRecord(rows, kFields);
}

}  // namespace kit

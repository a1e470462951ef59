/*
 * Answers graph requests from seeded in-memory data and draws each user's picture as a PNG on
 * demand. The constructor turns the seeded incoming requests into waiting ones, and mountOn
 * registers two handlers that share one State with the object. A graph request is parsed into
 * fields, passes the token gate, is split into path segments and then tried against the supported
 * shapes in order, ending in a 400. Picture requests skip the gate. One mutex guards the State for
 * the handlers and for the tests' accessors.
 */
#include "support/kit/GraphFake.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace kit {

namespace {

using Json = nlohmann::ordered_json;

// Returns -1 for a character that is not a hex digit, which decoded() uses to tell a real escape
// from a stray percent sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Form decoding: "%XX" and "+" for a blank.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // A literal plus sign has to arrive as "%2B", since a bare one turns into a blank
            // here.
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A cut-off or malformed escape such as
            // "%4" or "%zz" misses this branch and is kept as it stands.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits on "&" and "=" before decoding, so an escaped "%26" or "%3D" inside a value does not
// break the pair. emplace keeps the first value of a repeated name: "a=1&a=2&b" gives a = "1" and
// b = "".
std::map<std::string, std::string> formFields(std::string_view text) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const auto pair = text.substr(start, end - start);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            out.emplace(decoded(pair), "");
        } else {
            out.emplace(decoded(pair.substr(0, eq)), decoded(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

// Empty items are dropped, so "10002,,10003" gives two ids, and "" or "," gives an empty list.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Reads a paging number. A missing, empty, non-numeric or longer than six-digit value gives the
// fallback. The length check and the digit check together keep std::stoul from throwing.
std::size_t count(const std::map<std::string, std::string>& fields, const char* name, std::size_t fallback) {
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.empty() || it->second.size() > 6) return fallback;
    if (!std::all_of(it->second.begin(), it->second.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return static_cast<std::size_t>(std::stoul(it->second));
}

Reply json(const Json& body, int status = 200) {
    return {.status = status, .body = body.dump()};
}

// Accepts "v" followed by digits and dots, so "v2.5" is a version while "v" alone or a word
// starting with v is an ordinary segment.
bool isVersion(std::string_view segment) {
    if (segment.size() < 2 || segment.front() != 'v') return false;
    return std::all_of(segment.begin() + 1, segment.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

// Held by shared_ptr from the fake and from both mounted handlers, so the handlers stay valid
// after the GraphFake object is gone. Every field is read and written under the mutex once the
// server is answering.
struct GraphFake::State {
    std::mutex mutex;
    Config config;
    TokenCheck check;
    int expiring = 0;
    // One sequence for the seeded requests, the sent ones and the posted objects, so a number is
    // not handed out twice.
    int nextRequest = 1000;
    std::vector<Json> sent;
    std::vector<std::string> deleted;
    /// Requests waiting for the player, by id ("<n>_<player id>").
    std::vector<std::pair<std::string, Json>> waiting;
};

GraphFake::Config GraphFake::sample() {
    Config config;
    config.me = {"10001", "Pat Player", "Pat", "Player", "en_US", "female"};
    config.friends = {{"10002", "Robin Rowe", "Robin", "Rowe", "en_GB", "male"},
                      {"10003", "Sam Sol", "Sam", "Sol", "de_DE", "female"},
                      {"10004", "Kim Kite", "Kim", "Kite", "en_US", ""}};
    config.invitable = {{"AVkInviteTokenOne-x_1", "Alex Away", "Alex", "Away", "en_US", ""},
                        {"AVkInviteTokenTwo-y_2", "Jo Journey", "Jo", "Journey", "fr_FR", ""}};
    // The sender's id is that of the first friend, so a client can look the sender up through the
    // graph.
    config.incoming = {{"10002", "Robin sent you a life", "type=gift;"}};
    return config;
}

GraphFake::GraphFake(Config config, TokenCheck check) : state_(std::make_shared<State>()) {
    state_->config = std::move(config);
    state_->check = std::move(check);
    // Reads from state_->config because the parameter has been moved from by now. With the sample
    // the waiting id is "1000_10001", and the first request a test sends then gets "1001".
    for (const auto& in : state_->config.incoming) {
        const std::string id = std::to_string(state_->nextRequest++) + "_" + state_->config.me.id;
        state_->waiting.emplace_back(id, Json{{"id", id},
                                              {"from", {{"id", in.fromId}}},
                                              {"to", {{"id", state_->config.me.id}, {"name", state_->config.me.name}}},
                                              {"message", in.message},
                                              {"data", in.data},
                                              {"created_time", "2026-01-01T00:00:00+0000"}});
    }
}

void GraphFake::mountOn(KitServer& server) const {
    // The origin is copied at mount time and goes into the picture addresses. The lock is held for
    // the whole answer, so answer() itself must not lock.
    server.routePrefix(std::string(kKey), [state = state_, origin = server.origin()](const Recorded& request) {
        const std::lock_guard lock(state->mutex);
        return answer(*state, origin, request);
    });
    server.routePrefix(std::string(kPicturesKey), [state = state_](const Recorded& request) {
        constexpr std::string_view kSuffix = ".png";
        std::string_view name = request.path;
        // Leaves the file name: "/pictures/10001.png" becomes "10001.png", and cutting the suffix
        // then gives the id "10001". The view points into request.path, which outlives this call.
        name.remove_prefix(std::min(name.size(), kPicturesKey.size()));
        const std::lock_guard lock(state->mutex);
        const Config& config = state->config;
        // Invitable users count here, though findUser in answer() leaves them out, because their
        // friend-list entries carry picture addresses too.
        const auto known = [&](std::string_view id) {
            const auto same = [&](const User& user) { return user.id == id; };
            return config.me.id == id || std::ranges::any_of(config.friends, same) ||
                   std::ranges::any_of(config.invitable, same);
        };
        if (request.method != "GET" || !name.ends_with(kSuffix) || name.size() == kSuffix.size() ||
            !known(name.substr(0, name.size() - kSuffix.size())))
            return Reply{.status = 404, .body = errorBody("No such picture", "GraphMethodException", 100)};
        return Reply{.body = picturePng(name.substr(0, name.size() - kSuffix.size())), .contentType = "image/png"};
    });
}

namespace {

// The checksum that PNG chunks carry, taken a byte at a time through a table built on the first
// call.
std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> out{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

// Most significant byte first, as PNG and the zlib trailer want it: 16 is written as 00 00 00 10.
void putBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFFU));
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// both are joined in body before the CRC is taken.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    out += body;
    putBig32(out, crc32(body));
}

}  // namespace

std::string GraphFake::picturePng(std::string_view id) {
    constexpr std::uint32_t kSide = 16;
    // An FNV-1a hash of the id, relying on unsigned wrap-around. The same id gives the same bytes
    // on every call, so tests can compare a served picture with this function's result.
    std::uint32_t hash = 2166136261U;
    for (const char c : id) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
    // Masking with 0xBF clears one bit and 0x40 sets it again, so each channel lies between 64 and
    // 255 and no picture comes out near black.
    const std::array<char, 3> rgb = {static_cast<char>(0x40 | (hash & 0xBFU)),
                                     static_cast<char>(0x40 | ((hash >> 8) & 0xBFU)),
                                     static_cast<char>(0x40 | ((hash >> 16) & 0xBFU))};
    // Rows of a filter byte and RGB pixels, in one stored (uncompressed) deflate block.
    std::string raw;
    // Sixteen rows of 1 + 16 * 3 = 49 bytes make 784. The zero byte in front of each row selects
    // no filtering, so the pixels stand as they are.
    for (std::uint32_t y = 0; y < kSide; ++y) {
        raw.push_back('\0');
        for (std::uint32_t x = 0; x < kSide; ++x) raw.append(rgb.data(), rgb.size());
    }
    // Adler-32 over the uncompressed rows, which the zlib stream must end with.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521U;
        b = (b + a) % 65521U;
    }
    // Two bytes of zlib header, then the byte that marks a final, stored block.
    std::string zlib = {'\x78', '\x01', '\x01'};
    const auto len = static_cast<std::uint16_t>(raw.size());
    // A stored block gives its length and the complement, low byte first: 784 is 0x0310, so 10 03
    // EF FC. The length has 16 bits, so a side above 147 would no longer fit in one block.
    for (const std::uint16_t v : {len, static_cast<std::uint16_t>(~len)}) {
        zlib.push_back(static_cast<char>(v & 0xFFU));
        zlib.push_back(static_cast<char>(v >> 8));
    }
    zlib += raw;
    putBig32(zlib, (b << 16) | a);

    std::string header;
    putBig32(header, kSide);
    putBig32(header, kSide);
    // Built from a character list because a string literal would end at its first zero byte.
    header += std::string{'\x08', '\x02', '\0', '\0', '\0'};  // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

// Returns a copy taken under the lock, so the caller can inspect it while the server goes on
// answering.
std::vector<Json> GraphFake::sentRequests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->sent;
}

std::vector<std::string> GraphFake::deletedRequests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->deleted;
}

void GraphFake::expireTokens(int times) {
    const std::lock_guard lock(state_->mutex);
    // Calls add up: 2 and then 1 make the next three graph requests fail. Picture requests do not
    // use up the count.
    state_->expiring += times;
}

std::string GraphFake::errorBody(std::string_view message, std::string_view type, int code) {
    return Json{{"error", {{"message", message}, {"type", type}, {"code", code}}}}.dump();
}

Reply GraphFake::answer(State& state, const std::string& origin, const Recorded& request) {
    auto fields = formFields(request.query);
    // The body is read for POST alone, and emplace lets a query field win over a body field of the
    // same name.
    if (request.method == "POST")
        for (auto& [name, value] : formFields(request.body)) fields.emplace(name, value);
    const auto token = fields.find("access_token");
    const bool expired = state.expiring > 0;
    // Counted down before the token is looked at, so a request with a missing or refused token
    // uses up one expiry as well.
    if (expired) --state.expiring;
    // An empty check refuses every token instead of throwing when called. The check runs with the
    // state's mutex held, so it must not call back into this fake's locking methods.
    if (expired || token == fields.end() || !state.check || !state.check(token->second))
        return {.status = 400, .body = errorBody(kExpiredMessage, "OAuthException", 190)};

    std::vector<std::string> path;
    {
        const std::string rest = request.path.substr(kKey.size());
        std::size_t start = 0;
        // The "<=" keeps an empty last segment: "me/" gives "me" and "", which matches no shape
        // below and is refused.
        while (start <= rest.size()) {
            auto end = rest.find('/', start);
            if (end == std::string::npos) end = rest.size();
            path.push_back(rest.substr(start, end - start));
            start = end + 1;
        }
    }
    // "/graph/v2.5/me/friends" becomes "me", "friends". Both "/graph/" and "/graph/v2.5/" end up
    // as an empty path, the lookup by ids.
    if (!path.empty() && isVersion(path.front())) path.erase(path.begin());
    if (path.size() == 1 && path.front().empty()) path.clear();
    const Config& config = state.config;
    const auto pictureOf = [&](const std::string& id) {
        // The address must match the route mounted under kPicturesKey, or clients would be sent to
        // pictures that are not served.
        return Json{{"data", {{"url", origin + "/pictures/" + id + ".png"}, {"is_silhouette", false}}}};
    };
    const auto userJson = [&](const User& user, bool withPicture) {
        Json out = {{"id", user.id},
                    {"name", user.name},
                    {"first_name", user.firstName},
                    {"last_name", user.lastName},
                    {"locale", user.locale}};
        // An unknown gender is left out rather than sent as an empty text, as for Kim Kite in the
        // sample.
        if (!user.gender.empty()) out["gender"] = user.gender;
        if (withPicture) out["picture"] = pictureOf(user.id);
        return out;
    };
    // Knows the player and the playing friends by their real ids. Invite tokens and the alias "me"
    // are not found here.
    const auto findUser = [&](const std::string& id) -> const User* {
        if (id == config.me.id) return &config.me;
        for (const auto& f : config.friends)
            if (f.id == id) return &f;
        return nullptr;
    };
    const auto isMe = [&](const std::string& id) { return id == "me" || id == config.me.id; };
    // With offset=1 and limit=1 the sample's friends give Sam Sol alone. An offset past the end
    // gives an empty list, and paging stays empty, so a client finds no next page to follow.
    const auto page = [&](const std::vector<User>& users, bool withPicture) {
        const std::size_t offset = count(fields, "offset", 0);
        const std::size_t limit = count(fields, "limit", 5000);
        Json data = Json::array();
        for (std::size_t i = offset; i < users.size() && data.size() < limit; ++i)
            data.push_back(userJson(users[i], withPicture));
        return json(Json{{"data", std::move(data)}, {"paging", Json::object()}});
    };
    const auto unsupported = [] {
        return Reply{.status = 400,
                     .body = errorBody("Unsupported request: the object does not exist", "GraphMethodException", 100)};
    };

    if (path.empty()) {  // users by id
        const auto ids = fields.find("ids");
        if (ids == fields.end()) return unsupported();
        Json out = Json::object();
        // Unknown ids are left out without an error, and a repeated id appears once because it is
        // the key of the object.
        for (const auto& id : commaList(ids->second))
            if (const User* user = findUser(id)) out[id] = userJson(*user, true);
        return json(out);
    }
    if (path.size() == 1 && path[0] == "picture") {
        const auto ids = fields.find("ids");
        if (ids == fields.end()) return unsupported();
        Json out = Json::object();
        for (const auto& id : commaList(ids->second))
            if (findUser(id) != nullptr) out[id] = pictureOf(id);
        return json(out);
    }
    if (path.size() == 2 && isMe(path[0]) && path[1] == "friends" && request.method == "GET")
        return page(config.friends, true);
    if (path.size() == 2 && isMe(path[0]) && path[1] == "invitable_friends" && request.method == "GET")
        return page(config.invitable, true);
    if (path.size() == 2 && isMe(path[0]) && path[1] == "apprequests") {
        if (request.method == "GET") {
            Json data = Json::array();
            for (const auto& [id, body] : state.waiting) data.push_back(body);
            return json(Json{{"data", std::move(data)}});
        }
        if (request.method != "POST") return unsupported();
        const auto to = fields.find("to");
        // A list of nothing but commas counts as empty too. The recipients are otherwise taken as
        // given, without a lookup among the friends.
        if (to == fields.end() || commaList(to->second).empty())
            return {.status = 400, .body = errorBody("(#100) Param to must be non-empty", "OAuthException", 100)};
        const std::string id = std::to_string(state.nextRequest++);
        Json recipients = Json::array();
        for (const auto& r : commaList(to->second)) recipients.push_back(r);
        const auto text = [&](const char* name) {
            const auto it = fields.find(name);
            return it == fields.end() ? std::string() : it->second;
        };
        // Recorded for sentRequests(), not added to the waiting list, so a GET here still shows
        // the seeded requests alone. The recipients are copied at this point and moved into the
        // reply afterwards.
        state.sent.push_back(Json{{"id", id},
                                  {"to", recipients},
                                  {"message", text("message")},
                                  {"title", text("title")},
                                  {"data", text("data")}});
        return json(Json{{"request", id}, {"to", std::move(recipients)}});
    }
    if (path.size() == 1) {
        const std::string& id = path[0];
        if (isMe(id) && request.method == "GET") return json(userJson(config.me, true));
        // The player's own id is tried first, then a waiting request such as "1000_10001", then a
        // friend.
        const auto waiting = std::find_if(state.waiting.begin(), state.waiting.end(),
                                          [&](const auto& entry) { return entry.first == id; });
        if (waiting != state.waiting.end()) {
            if (request.method == "GET") return json(waiting->second);
            if (request.method == "DELETE") {
                // Here id refers to the path segment and not to the waiting entry, so it survives
                // the erase. A second DELETE of the same id finds nothing and gets the 400.
                state.deleted.push_back(id);
                state.waiting.erase(waiting);
                return json(Json{{"success", true}});
            }
        }
        if (const User* user = findUser(id); user != nullptr && request.method == "GET")
            return json(userJson(*user, true));
    }
    // Any segment with a colon is accepted as an object to post. The reply is a fresh id, and the
    // posted fields are not kept.
    if (path.size() == 2 && isMe(path[0]) && path[1].find(':') != std::string::npos && request.method == "POST")
        return json(Json{{"id", std::to_string(state.nextRequest++)}});
    return unsupported();
}

}  // namespace kit

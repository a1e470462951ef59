/*
 * Plays a game service in memory for one player: it answers sign-in, score, leaderboard and
 * achievement requests given as JSON. Each request is dispatched by its operation name, its fields
 * are checked, and the kept best scores and achievements are read or changed to build the reply.
 * That kept state can be written out as JSON and restored, while a separate bounded log records
 * requests and faults and tells an observer of each. The same field readers check incoming
 * requests, stored state and the shape of replies, so the writers and readers of a JSON form must
 * change together.
 */
#include "platform/ext/standin/GameServicesStandInService.hpp"

#include <algorithm>
#include <climits>

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPlayerId = "player-1";
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
constexpr std::size_t kMaxIdChars = 64;

// Points into `body`, so the result is good only while that JSON lives unchanged. Null means
// missing or not a text; an empty text passes, and callers that need more check for it.
const std::string* textField(const Json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Reads a whole number within low and high, both included. A number written as 5.0 is a float to
// the JSON library and is refused. `high` must not be negative, since it is cast to unsigned
// below.
std::optional<std::int64_t> wholeField(const Json& body, const char* name, std::int64_t low, std::int64_t high) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass a
    // range that allows negatives.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<int> intField(const Json& body, const char* name) {
    const auto value = wholeField(body, name, INT_MIN, INT_MAX);
    // The cast loses nothing, because the range was already held to that of int.
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// Takes whole numbers as well as fractions, unlike the integer readers.
std::optional<double> numberField(const Json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

/// An id from a request, cut for an error text.
std::string quoted(const std::string& id) {
    return "\"" + id.substr(0, kMaxIdChars) + "\"";
}

/// 1234567 as "1,234,567".
std::string grouped(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // The sign is cut from the text rather than the value negated, so even the smallest 64-bit
    // number works, and the sign does not count as a digit.
    if (negative) digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three. For 1234567 that is at
        // i = 1 (6 left) and i = 4 (3 left); i > 0 prevents a leading comma for 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace

GameServicesStandInService::GameServicesStandInService(const time::IClock& clock, Config config)
    : StandInService(std::string(NAME), clock), config_(std::move(config)) {}

void GameServicesStandInService::setObserver(std::function<void(const GameServicesStandInService&)> observer) {
    observer_ = std::move(observer);
}

// Logs a request with a fault text; answered logs with an empty one, and requestsJson tells the
// two apart by that.
void GameServicesStandInService::noteFault(std::string op, Json fields, int status, std::string fault) {
    record({std::move(op), std::move(fields), status, std::move(fault)});
}

void GameServicesStandInService::answered(std::string_view op, const Json& body, const StandInReply& reply) {
    // The body alone: a reply to signIn carries the token.
    record({std::string(op), body, reply.status, {}});
}

void GameServicesStandInService::record(Request request) {
    // Drops the oldest entry first, so the log never grows past kMaxRequests.
    if (requests_.size() >= kMaxRequests) requests_.erase(requests_.begin());
    requests_.push_back(std::move(request));
    // Runs inside the call and after the push, so the observer finds the new entry last in the
    // log.
    if (observer_) observer_(*this);
}

Json GameServicesStandInService::requestsJson() const {
    Json list = Json::array();
    for (const auto& r : requests_) {
        Json entry = {{"op", r.op}, {"fields", r.fields}, {"status", r.status}};
        if (!r.fault.empty()) entry["fault"] = r.fault;
        list.push_back(std::move(entry));
    }
    return list;
}

// Returns a copy, or nothing when no score was kept for the board, whether or not the board is
// configured.
std::optional<GameServicesStandInService::Best> GameServicesStandInService::best(const std::string& boardId) const {
    for (const auto& [id, best] : bests_)
        if (id == boardId) return best;
    return std::nullopt;
}

std::optional<GameServicesAchievement> GameServicesStandInService::achievement(const std::string& id) const {
    for (const auto& a : achievements_)
        if (a.id == id) return a;
    return std::nullopt;
}

bool GameServicesStandInService::knownBoard(const std::string& id) const {
    return std::any_of(config_.boards.begin(), config_.boards.end(), [&id](const Board& b) { return b.id == id; });
}

// Finds or creates. `type` counts only on creation; an existing achievement keeps its own, so
// callers must check it. The reference points into the vector, and a later call that adds an
// achievement may invalidate it.
GameServicesAchievement& GameServicesStandInService::known(const std::string& id, int type) {
    for (auto& a : achievements_)
        if (a.id == id) return a;
    // First heard of: named by its id, incremental when an increment brought it.
    GameServicesAchievement a;
    a.name = id;
    a.id = id;
    a.type = type;
    a.state = 1;
    a.totalSteps = type == 1 ? kIncrementalTotalSteps : 0;
    achievements_.push_back(std::move(a));
    return achievements_.back();
}

// The keys are those achievementFromJson demands; renaming one here makes restore refuse the saved
// state.
Json GameServicesStandInService::toJson(const GameServicesAchievement& a) {
    return Json{{"name", a.name},   {"id", a.id},     {"description", a.description},   {"lastUpdated", a.lastUpdated},
                {"state", a.state}, {"type", a.type}, {"currentSteps", a.currentSteps}, {"totalSteps", a.totalSteps}};
}

Json GameServicesStandInService::toJson(const GameServicesLeaderboard& b) {
    return Json{{"name", b.name}, {"id", b.id}, {"scoreOrder", b.scoreOrder}};
}

Json GameServicesStandInService::toJson(const GameServicesScore& s) {
    return Json{{"score", s.score},
                {"rank", s.rank},
                {"playerId", s.playerId},
                {"displayRank", s.displayRank},
                {"displayScore", s.displayScore},
                {"playerName", s.playerName},
                {"timestamp", s.timestamp}};
}

// Every field is required and must have the right type; one bad field refuses the whole
// achievement.
std::optional<GameServicesAchievement> GameServicesStandInService::achievementFromJson(const Json& v) {
    if (!v.is_object()) return std::nullopt;
    const auto* name = textField(v, "name");
    const auto* id = textField(v, "id");
    const auto* description = textField(v, "description");
    const auto lastUpdated = numberField(v, "lastUpdated");
    const auto state = intField(v, "state");
    const auto type = intField(v, "type");
    const auto current = intField(v, "currentSteps");
    const auto total = intField(v, "totalSteps");
    if (name == nullptr || id == nullptr || description == nullptr || !lastUpdated || !state || !type || !current ||
        !total)
        return std::nullopt;
    // Filled by position, so the order must follow the struct's declaration. The two step counts
    // are neighbours of the same type, and swapping them would still compile.
    return GameServicesAchievement{*name, *id, *description, *lastUpdated, *state, *type, *current, *total};
}

std::optional<GameServicesLeaderboard> GameServicesStandInService::leaderboardFromJson(const Json& v) {
    if (!v.is_object()) return std::nullopt;
    const auto* name = textField(v, "name");
    const auto* id = textField(v, "id");
    const auto order = intField(v, "scoreOrder");
    if (name == nullptr || id == nullptr || !order) return std::nullopt;
    return GameServicesLeaderboard{*name, *id, *order};
}

std::optional<GameServicesScore> GameServicesStandInService::scoreFromJson(const Json& v) {
    if (!v.is_object()) return std::nullopt;
    const auto score = numberField(v, "score");
    const auto rank = intField(v, "rank");
    const auto* player = textField(v, "playerId");
    const auto* displayRank = textField(v, "displayRank");
    const auto* displayScore = textField(v, "displayScore");
    const auto* playerName = textField(v, "playerName");
    const auto timestamp = numberField(v, "timestamp");
    if (!score || !rank || player == nullptr || displayRank == nullptr || displayScore == nullptr ||
        playerName == nullptr || !timestamp)
        return std::nullopt;
    return GameServicesScore{*score, *rank, *player, *displayRank, *displayScore, *playerName, *timestamp};
}

// Names the first field of a reply that does not fit the operation, or returns an empty text when
// all checked fields fit. An operation not listed here also gives the empty text.
std::string GameServicesStandInService::wrongReplyField(std::string_view op, const Json& body) {
    const auto listOf = [&body](const char* name, auto read) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_array()) return false;
        // An empty list passes, which is the proper answer when there are no scores or
        // achievements yet.
        return std::all_of(it->begin(), it->end(), [&read](const Json& v) { return read(v).has_value(); });
    };
    if (op == SIGN_IN) {
        for (const char* name : {"playerId", "playerName"}) {
            const auto* text = textField(body, name);
            if (text == nullptr || text->empty()) return name;
        }
    } else if (op == "submitScore") {
        if (textField(body, "leaderboardId") == nullptr) return "leaderboardId";
        if (!wholeField(body, "score", INT_MIN, INT_MAX)) return "score";
        if (!wholeField(body, "best", INT_MIN, INT_MAX)) return "best";
    } else if (op == "loadScores") {
        if (!listOf("scores", scoreFromJson)) return "scores";
    } else if (op == "loadLeaderboards") {
        if (!listOf("leaderboards", leaderboardFromJson)) return "leaderboards";
    } else if (op == "loadAchievements") {
        if (!listOf("achievements", achievementFromJson)) return "achievements";
    } else if (op == "unlockAchievement" || op == "incrementAchievement" || op == "revealAchievement") {
        if (textField(body, "achievementId") == nullptr) return "achievementId";
        if (!intField(body, "state")) return "state";
    }
    return {};
}

Json GameServicesStandInService::state() const {
    Json out = Json::object();
    // Null stands for no player, which restore accepts. The name is written for readers of the
    // state; restore takes the id alone, and the name stays with the configuration.
    out["player"] = playerId_.empty() ? Json(nullptr) : Json{{"id", playerId_}, {"name", config_.playerName}};
    Json scores = Json::object();
    for (const auto& [id, best] : bests_) scores[id] = {{"score", best.score}, {"timestampMs", best.timestampMs}};
    out["scores"] = std::move(scores);
    Json list = Json::array();
    for (const auto& a : achievements_) list.push_back(toJson(a));
    out["achievements"] = std::move(list);
    return out;
}

void GameServicesStandInService::restore(const Json& state) {
    // Cleared before any check, so state that does not fit leaves the service empty rather than
    // with its former contents.
    playerId_.clear();
    bests_.clear();
    achievements_.clear();
    if (!state.is_object()) return;
    const auto player = state.find("player");
    const auto scores = state.find("scores");
    const auto list = state.find("achievements");
    if (player == state.end() || scores == state.end() || !scores->is_object() || list == state.end() ||
        !list->is_array())
        return;
    std::string id;
    if (!player->is_null()) {
        const auto* text = player->is_object() ? textField(*player, "id") : nullptr;
        if (text == nullptr || text->empty()) return;
        id = *text;
    }
    // Everything is read into locals first and moved in at the end, so a bad entry late in the
    // list cannot leave a half-restored service.
    std::vector<std::pair<std::string, Best>> bests;
    for (const auto& [board, value] : scores->items()) {
        if (!value.is_object()) return;
        const auto score = wholeField(value, "score", INT_MIN, INT_MAX);
        const auto at = wholeField(value, "timestampMs", 0, INT64_MAX);
        if (!score || !at) return;
        bests.emplace_back(board, Best{*score, *at});
    }
    std::vector<GameServicesAchievement> achievements;
    for (const auto& value : *list) {
        auto a = achievementFromJson(value);
        if (!a) return;
        achievements.push_back(std::move(*a));
    }
    playerId_ = std::move(id);
    bests_ = std::move(bests);
    achievements_ = std::move(achievements);
}

StandInReply GameServicesStandInService::loadScores(const Json& body) const {
    const auto* board = textField(body, "leaderboardId");
    if (board == nullptr) return badRequest("leaderboardId must be a text");
    if (!knownBoard(*board)) return badRequest("no leaderboard " + quoted(*board));
    const auto span =
        wholeField(body, "timeSpan", IGameServicesExtension::kSpanToday, IGameServicesExtension::kSpanAllTime);
    if (!span) return badRequest("timeSpan must be 0, 1 or 2");
    StandInReply reply;
    Json rows = Json::array();
    const auto kept = best(*board);
    const std::int64_t now = clock().wallClockMs();
    // All-time takes any kept score, week a sliding seven days, today the same day number rather
    // than the last 24 hours. A score at 86399999 ms read at 86400000 ms has day 0 against day 1:
    // outside today, yet inside the week.
    const bool inSpan =
        kept && (*span == IGameServicesExtension::kSpanAllTime ||
                 (*span == IGameServicesExtension::kSpanWeek && kept->timestampMs > now - 7 * kDayMs) ||
                 (*span == IGameServicesExtension::kSpanToday && kept->timestampMs / kDayMs == now / kDayMs));
    if (inSpan) {
        // Just one player exists, so the board has at most one row and its rank is 1. With no
        // score in the span the reply still succeeds, with an empty list.
        GameServicesScore row{
            static_cast<double>(kept->score),      1, playerId_, "1", grouped(kept->score), config_.playerName,
            static_cast<double>(kept->timestampMs)};
        rows.push_back(toJson(row));
    }
    reply.body["leaderboardId"] = *board;
    reply.body["scores"] = std::move(rows);
    return reply;
}

StandInReply GameServicesStandInService::serve(std::string_view op, const Json& body) {
    StandInReply reply;
    const auto now = static_cast<double>(clock().wallClockMs());
    if (op == SIGN_IN) {
        // An id that is already set, as after a restore, is kept; signing in again changes
        // nothing.
        if (playerId_.empty()) playerId_ = std::string(kPlayerId);
        reply.body["playerId"] = playerId_;
        reply.body["playerName"] = config_.playerName;
        return reply;
    }
    if (op == "submitScore") {
        const auto* board = textField(body, "leaderboardId");
        if (board == nullptr) return badRequest("leaderboardId must be a text");
        const auto score = wholeField(body, "score", INT_MIN, INT_MAX);
        if (!score) return badRequest("score must be a whole number of 32 bits");
        if (!knownBoard(*board)) return badRequest("no leaderboard " + quoted(*board));
        auto it = std::find_if(bests_.begin(), bests_.end(), [board](const auto& e) { return e.first == *board; });
        if (it == bests_.end()) {
            bests_.emplace_back(*board, Best{*score, clock().wallClockMs()});
            // Adding may move the vector's storage, so the iterator is taken anew before the reply
            // reads it.
            it = bests_.end() - 1;
        } else if (*score > it->second.score) {
            it->second = Best{*score, clock().wallClockMs()};
        }
        reply.body["leaderboardId"] = *board;
        // Echoes what was sent, with the best beside it: 300 after a best of 500 replies score 300
        // and best 500.
        reply.body["score"] = *score;
        reply.body["best"] = it->second.score;
        return reply;
    }
    if (op == "loadScores") return loadScores(body);
    if (op == "loadLeaderboards") {
        Json list = Json::array();
        // Order 1, larger is better, agrees with the comparison submitScore uses to keep the best.
        for (const auto& b : config_.boards) list.push_back(toJson(GameServicesLeaderboard{b.name, b.id, 1}));
        reply.body["leaderboards"] = std::move(list);
        return reply;
    }
    if (op == "loadAchievements") {
        Json list = Json::array();
        for (const auto& a : achievements_) list.push_back(toJson(a));
        reply.body["achievements"] = std::move(list);
        return reply;
    }
    if (op == "unlockAchievement" || op == "incrementAchievement" || op == "revealAchievement") {
        const auto* id = textField(body, "achievementId");
        // An empty id is refused here because known would otherwise create an achievement under
        // it.
        if (id == nullptr || id->empty()) return badRequest("achievementId must be a text");
        if (op == "incrementAchievement") {
            const auto steps = wholeField(body, "steps", 1, INT_MAX);
            if (!steps) return badRequest("steps must be a whole number above 0");
            auto& a = known(*id, 1);
            // A new id was just created as incremental, so this refuses only one known before with
            // another type, for instance through an earlier unlock.
            if (a.type != 1) return badRequest("achievement " + quoted(*id) + " is not incremental");
            if (a.state != 0) {
                // The sum is taken in 64 bits, so large steps cannot overflow, then capped at the
                // total. With 7 of 10 done, 5 more gives min(12, 10) = 10, and the next line
                // unlocks it.
                a.currentSteps = static_cast<int>(std::min<std::int64_t>(a.currentSteps + *steps, a.totalSteps));
                if (a.currentSteps >= a.totalSteps) a.state = 0;
                a.lastUpdated = now;
            }
            reply.body["currentSteps"] = a.currentSteps;
            reply.body["totalSteps"] = a.totalSteps;
            reply.body["state"] = a.state;
        } else if (op == "unlockAchievement") {
            auto& a = known(*id, 0);
            // Unlocking again leaves the first unlock's time in place.
            if (a.state != 0) {
                a.state = 0;
                // Fills the steps so an incremental achievement reads as complete; for a plain one
                // created here both counts are 0.
                a.currentSteps = a.totalSteps;
                a.lastUpdated = now;
            }
            reply.body["state"] = a.state;
        } else {
            auto& a = known(*id, 0);
            // Only a hidden achievement changes. One first heard of here is created already
            // revealed, so its lastUpdated stays 0, and an unlocked one is not set back.
            if (a.state == 2) {
                a.state = 1;
                a.lastUpdated = now;
            }
            reply.body["state"] = a.state;
        }
        reply.body["achievementId"] = *id;
        return reply;
    }
    return unknownOp(op);
}

}  // namespace platform::ext::standin

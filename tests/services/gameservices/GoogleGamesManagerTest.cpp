// The game-services provider over a scripted extension: requests, guards, records and the result events.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "FakeGameServicesExtension.hpp"
#include "platform/trace/Trace.hpp"
#include "services/gameservices/GoogleGamesManager.hpp"

namespace {

using gameservices_test::FakeGameServicesExtension;
using platform::ext::GameServicesAchievement;
using platform::ext::IGameServicesExtension;
using services::gameservices::AchievementList;
using services::gameservices::GameServiceEvent;
using services::gameservices::GoogleGamesManager;
using services::gameservices::GSTimeSpan;
using services::gameservices::LeaderboardList;
using services::gameservices::ScoreList;
using Data = FakeGameServicesExtension::Data;

// Exercises GoogleGamesManager against the scripted extension: requests go down as lines in
// extension->calls, results are fired by hand and come back up as GameServiceEvents in heard. A
// test initializes the provider, usually through start(), loads records if it needs them, makes a
// report and then fires the confirmation or failure. Between report and answer the provider tracks
// the increments in flight per achievement, and much of the second half checks that bookkeeping.
// The clock is fixed to this value, so a time stamp can be compared exactly.
constexpr double kNow = 1798761600123.0;

// The state tells how the record reads: 0 is completed, 2 is hidden, and the default 1 is neither.
// It is independent of the steps.
GameServicesAchievement achievement(std::string id, int current, int total, int state = 1) {
    GameServicesAchievement item;
    item.name = "name of " + id;
    item.id = id;
    item.description = "about " + id;
    item.currentSteps = current;
    item.totalSteps = total;
    item.state = state;
    return item;
}

// The provider and the fake share one extension pointer, so a test can steer or inspect the
// extension behind the provider's back at any moment.
class Provider : public ::testing::Test {
protected:
    Provider() {
        // Listens to sixteen event types before anything is initialized. The extension has
        // eighteen result types, but unlocks and increments share the two achievement report
        // events.
        for (std::string_view type :
             {GameServiceEvent::AUTH_SUCCEEDED, GameServiceEvent::AUTH_FAILED,
              GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, GameServiceEvent::ACHIEVEMENT_REPORT_FAILED,
              GameServiceEvent::ACHIEVEMENT_DATA_LOADED, GameServiceEvent::ACHIEVEMENT_DATA_FAILED,
              GameServiceEvent::ACHIEVEMENT_REVEAL_SUCCEEDED, GameServiceEvent::ACHIEVEMENT_REVEAL_FAILED,
              GameServiceEvent::ACHIEVEMENTS_VIEW_CLOSED, GameServiceEvent::SCORE_REPORT_SUCCEEDED,
              GameServiceEvent::SCORE_REPORT_FAILED, GameServiceEvent::SCORES_FAILED, GameServiceEvent::SCORES_LOADED,
              GameServiceEvent::LEADERBOARD_DATA_LOADED, GameServiceEvent::LEADERBOARD_DATA_FAILED,
              GameServiceEvent::LEADERBOARD_VIEW_CLOSED})
            provider.addEventListener(
                type, [this](platform::events::Event& event) { heard.push_back(*event.as<GameServiceEvent>()); });
    }
    // Clears what initialization itself sent and logged, so that a test sees only the effects of
    // its own calls.
    void start() {
        provider.initialize(nullptr);
        extension->calls.clear();
        log.clear();
    }
    // Drops the loaded event, so heard starts empty for the results that follow. Recorded calls
    // are left alone.
    void load(std::vector<GameServicesAchievement> items) {
        Data data;
        data.achievements = std::move(items);
        extension->fire(IGameServicesExtension::ACHIEVEMENTS_LOADED, std::move(data));
        heard.clear();
    }
    /// Whether the debug log holds exactly this text as one line.
    [[nodiscard]] bool logged(const std::string& text) const {
        // The whole line must match, prefix included, so a longer message that merely contains the
        // text does not count.
        for (const auto& line : log.lines())
            if (line == "4: Log :  " + text) return true;
        return false;
    }
    // Takes the recorded calls and leaves an empty list, so the next check sees only newer
    // requests.
    [[nodiscard]] std::vector<std::string> callsThenClear() { return std::exchange(extension->calls, {}); }

    platform::trace::TraceCapture log;
    std::shared_ptr<FakeGameServicesExtension> extension = std::make_shared<FakeGameServicesExtension>();
    // Declared after the extension because it is built from it. The second argument is the clock
    // that stamps an unlock.
    GoogleGamesManager provider{extension, [] { return kNow; }};
    std::vector<GameServiceEvent> heard;
};

using Calls = std::vector<std::string>;

// --- start and end ---

TEST_F(Provider, InitializeMakesTheExtensionOnceAndHearsEveryResult) {
    // The second call must be harmless: one creation and one listener per result type. A doubled
    // listener would turn each result into two events.
    provider.initialize(nullptr);
    provider.initialize(nullptr);
    EXPECT_EQ(extension->creates, 1);
    for (std::string_view type : IGameServicesExtension::kResultTypes)
        EXPECT_EQ(extension->listenerCount(type), 1u) << type;
    EXPECT_TRUE(logged("Harness Loaded version: 2.9.0"));
    EXPECT_TRUE(provider.isSupported());
    EXPECT_TRUE(provider.isSignedIn());
    // The answer changes without a new event or initialization, so it is not cached in the
    // provider.
    extension->signedIn = false;
    EXPECT_FALSE(provider.isSignedIn()) << "the extension is asked each time";
}

// The fake still says it is signed in after dispose, so the refusals come from the provider's own
// state and not from the extension.
TEST_F(Provider, DisposeStopsListeningAndClosesTheGuard) {
    start();
    load({achievement("a1", 3, 10)});
    provider.dispose();
    EXPECT_TRUE(logged("All listeneres were removed"));
    for (std::string_view type : IGameServicesExtension::kResultTypes)
        EXPECT_EQ(extension->listenerCount(type), 0u) << type;
    // Fired after the listeners are gone: it must neither raise an event nor complete the loaded
    // record.
    extension->fireAchievementId(IGameServicesExtension::ACHIEVEMENT_UNLOCKED, "a1");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(provider.getAchievementByID("a1")->completed());
    EXPECT_FALSE(provider.isSignedIn());
    EXPECT_FALSE(provider.submitScore(1, "egg"));
    EXPECT_FALSE(provider.reportAchievement("a1", 1));
    provider.authenticate();
    EXPECT_TRUE(extension->calls.empty());
    EXPECT_NE(provider.getAchievementByID("a1"), nullptr) << "the records stay readable";
}

// The same expectations hold for an extension that declines support and for a null pointer, so the
// provider has to check the pointer before using it in any of these calls.
TEST_F(Provider, UnsupportedOrMissingExtensionDoesNothingButSayIt) {
    auto unsupported = std::make_shared<FakeGameServicesExtension>();
    unsupported->supported = false;
    for (const auto& given : {unsupported, std::shared_ptr<FakeGameServicesExtension>()}) {
        SCOPED_TRACE(given ? "unsupported" : "none");
        log.clear();
        GoogleGamesManager lone{given, [] { return kNow; }};
        lone.initialize(nullptr);
        EXPECT_TRUE(logged("Google Games are not supported on this device!"));
        EXPECT_FALSE(lone.isSupported());
        EXPECT_FALSE(lone.isSignedIn());
        lone.authenticate();
        EXPECT_FALSE(lone.showAchievements());
        EXPECT_FALSE(lone.reportAchievement("a1", 1));
        EXPECT_FALSE(lone.getPlayerId().has_value());
        // Without this the search after dispose would find the message initialize wrote.
        log.clear();
        lone.dispose();
        EXPECT_TRUE(logged("Google Games are not supported on this device!"));
    }
    // Checked once after the loop, since this fake is shared with the first case: it must not have
    // been created, called or listened to.
    EXPECT_EQ(unsupported->creates, 0);
    EXPECT_TRUE(unsupported->calls.empty());
    EXPECT_FALSE(unsupported->hasEventListener(IGameServicesExtension::SIGN_IN_SUCCEEDED));
}

// Before initialization the call sends nothing. Afterwards signIn goes out even though the fake
// already reports a signed-in player.
TEST_F(Provider, AuthenticateSignsInOnlyOnceInitialised) {
    provider.authenticate();
    EXPECT_TRUE(extension->calls.empty());
    start();
    provider.authenticate(true);
    EXPECT_EQ(extension->calls, Calls{"signIn"});
    EXPECT_TRUE(logged("Showing auth ui..."));
}

// --- guarded requests ---

struct Request {
    // Names the row in failure traces, and also picks out getPlayerId, which needs its own check
    // when refused.
    const char* name;
    // Reduces each request to a bool, so that one loop can run them all.
    std::function<bool(GoogleGamesManager&)> call;
    // Null when the request is answered without a recorded call, as getPlayerId is.
    const char* sent;
    const char* logLine;  // besides the request; null for none
};

// Built once and shared by the accepted and the refused runs, so a request added here is tested in
// both. loadScoreData is called without a scope and must send 2, the span for all time.
const std::vector<Request>& guardedRequests() {
    static const std::vector<Request> requests = {
        {"submitScore", [](GoogleGamesManager& p) { return p.submitScore(-7, "egg"); }, "submitScore egg -7", nullptr},
        {"loadScoreData", [](GoogleGamesManager& p) { return p.loadScoreData("egg"); }, "loadScores egg 2",
         "loading scores for category egg"},
        {"showLeaderboard", [](GoogleGamesManager& p) { return p.showLeaderboard("egg"); }, "showLeaderboard egg",
         nullptr},
        {"loadLeaderboardData", [](GoogleGamesManager& p) { return p.loadLeaderboardData(); },
         "loadLeaderboardMetadata", "loading leaderboard data..."},
        {"getPlayerId", [](GoogleGamesManager& p) { return p.getPlayerId() == std::optional<std::string>("p-1"); },
         nullptr, nullptr},
        {"showAchievements", [](GoogleGamesManager& p) { return p.showAchievements(); }, "showAchievements", nullptr},
        {"reportAchievementProgress", [](GoogleGamesManager& p) { return p.reportAchievementProgress("a1", 4); },
         "increment a1 4", nullptr},
        {"loadAchievementData", [](GoogleGamesManager& p) { return p.loadAchievementData(); }, "loadAchievements",
         "Loading achievement data..."},
        {"revealAchievement", [](GoogleGamesManager& p) { return p.revealAchievement("a1"); }, "reveal a1", nullptr},
    };
    return requests;
}

// Each request must send exactly its one line, or none where sent is null, and must not log the
// refusal.
TEST_F(Provider, GuardedRequestsReachTheExtensionWhileSignedIn) {
    start();
    for (const auto& request : guardedRequests()) {
        SCOPED_TRACE(request.name);
        log.clear();
        EXPECT_TRUE(request.call(provider));
        EXPECT_EQ(callsThenClear(), request.sent != nullptr ? Calls{request.sent} : Calls{});
        if (request.logLine != nullptr) {
            EXPECT_TRUE(logged(request.logLine));
        }
        EXPECT_FALSE(logged("not logged in!"));
    }
}

// The states build on one another and must stay in this order: nothing started, then started but
// signed out, then disposed. reportAchievement is not among the requests, as it does not ask for
// the sign-in.
TEST_F(Provider, GuardedRequestsRefuseWhileSignedOutOrNotStarted) {
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"before initialize", [] {}},
        {"signed out",
         [this] {
             start();
             extension->signedIn = false;
         }},
        {"after dispose",
         [this] {
             // Signed in again before dispose, so the refusals in this state can come only from
             // the disposal.
             extension->signedIn = true;
             provider.dispose();
         }},
    };
    for (const auto& [state, enter] : states) {
        enter();
        for (const auto& request : guardedRequests()) {
            SCOPED_TRACE(std::string(state) + ": " + request.name);
            log.clear();
            // The table's lambda compares the id with p-1 and would also be false for some other
            // id, so here the empty optional is checked directly.
            if (std::string_view(request.name) == "getPlayerId")
                EXPECT_FALSE(provider.getPlayerId().has_value());
            else
                EXPECT_FALSE(request.call(provider));
            EXPECT_TRUE(extension->calls.empty());
            EXPECT_TRUE(logged("not logged in!"));
        }
    }
}

// Scopes match exactly and by case: an unknown word, an empty one and a capitalised Week all fall
// back to 2, the all-time span, and the load still goes out.
TEST_F(Provider, TimeScopesMapToTheServiceSpans) {
    start();
    const std::vector<std::pair<std::string_view, int>> scopes = {
        {GSTimeSpan::ALL_TIME, 2}, {GSTimeSpan::WEEK, 1}, {GSTimeSpan::TODAY, 0}, {"month", 2}, {"", 2}, {"Week", 2},
    };
    for (const auto& [scope, span] : scopes) {
        SCOPED_TRACE(std::string(scope));
        ASSERT_TRUE(provider.loadScoreData("egg", scope));
        EXPECT_EQ(callsThenClear(), Calls{"loadScores egg " + std::to_string(span)});
    }
}

// A missing id travels on as missing rather than as an empty string, and neither scope leaves a
// trace in the request.
TEST_F(Provider, ShowLeaderboardPassesTheIdOnAndIgnoresTheScope) {
    start();
    EXPECT_TRUE(provider.showLeaderboard(std::nullopt, GSTimeSpan::TODAY));
    EXPECT_TRUE(provider.showLeaderboard("egg", GSTimeSpan::WEEK));
    EXPECT_EQ(extension->calls, (Calls{"showLeaderboard <null>", "showLeaderboard egg"}));
}

// --- results to events ---

enum class ListKind { achievements, leaderboards, scores };
using Value = std::variant<std::string, double, ListKind>;
using Fields = std::vector<std::pair<std::string, Value>>;

// One notification with its data, and the one event it must become: type, fields in order, message
// and log line.
struct Row {
    std::string_view notification;
    Data data;
    std::string_view event;
    std::optional<Fields> fields;  // none: null data
    std::string message;
    std::optional<std::string> logLine;
};

// Also used for successes that carry just an achievement id; the reason is then empty.
Data failure(std::string reason, std::string achievementId = {}) {
    Data data;
    data.reason = std::move(reason);
    data.achievementId = std::move(achievementId);
    return data;
}

Data score(double value, std::string board, std::string reason = {}) {
    Data data;
    data.score = value;
    data.leaderboardId = std::move(board);
    data.reason = std::move(reason);
    return data;
}

// Fills all three lists with one entry each, so the same data serves each of the three load
// results, and expectFields can check a size of 1.
Data lists() {
    Data data;
    data.achievements = {achievement("a1", 3, 10)};
    data.leaderboards = {{"Egg", "egg", 1}};
    data.scores = {{1200, 1, "p-1", "1st", "1,200", "Ann", 5}};
    return data;
}

// Fields are compared by position, so their order is part of the expectation. An ASSERT here
// leaves only this helper, which is why it has to return void; the calling test goes on.
void expectFields(const GameServiceEvent& event, const std::optional<Fields>& want) {
    ASSERT_EQ(event.data().has_value(), want.has_value());
    if (!want) return;
    const auto& got = event.data()->fields();
    ASSERT_EQ(got.size(), want->size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto& [key, value] = got[i];
        EXPECT_EQ(key, (*want)[i].first);
        const Value& expected = (*want)[i].second;
        if (const auto* text = std::get_if<std::string>(&expected)) {
            EXPECT_EQ(event.data()->text(key), *text) << key;
        } else if (const auto* number = std::get_if<double>(&expected)) {
            // Numbers are compared exactly, which works because the expected values, such as 1200,
            // are passed through and not computed.
            EXPECT_EQ(event.data()->number(key), *number) << key;
        } else {
            // Text and number are ruled out, so the value must be a list kind. It selects the type
            // used to read the list; only its size is checked.
            const auto kind = std::get<ListKind>(expected);
            const auto& data = *event.data();
            const std::size_t size = kind == ListKind::achievements   ? data.list<AchievementList>(key)->size()
                                     : kind == ListKind::leaderboards ? data.list<LeaderboardList>(key)->size()
                                                                      : data.list<ScoreList>(key)->size();
            EXPECT_EQ(size, 1u) << key;
        }
    }
}

// Eighteen notifications are fired one after another at the same provider, with the event and log
// records emptied in between so that each row stands alone. An increment confirmed without one in
// flight still raises its event, as that row shows.
TEST_F(Provider, EachResultBecomesItsOneEvent) {
    using E = IGameServicesExtension;
    using G = GameServiceEvent;
    const std::vector<Row> rows = {
        {E::SIGN_IN_SUCCEEDED,
         {},
         G::AUTH_SUCCEEDED,
         Fields{{"playerID", "p-1"}},
         "Auth succeeded!",
         "Auth player:Ann=p-1"},
        {E::SIGN_IN_FAILED, failure("denied"), G::AUTH_FAILED, std::nullopt, "Auth failed!denied",
         "Auth failed:denied"},
        {E::SCORE_SUBMITTED, score(1200, "egg"), G::SCORE_REPORT_SUCCEEDED,
         Fields{{"score", 1200.0}, {"leaderBoardID", "egg"}}, "", std::nullopt},
        {E::SCORE_SUBMISSION_FAILED, score(1200, "egg", "503"), G::SCORE_REPORT_FAILED,
         Fields{{"score", 1200.0}, {"errorID", "503"}, {"leaderBoardID", "egg"}}, "", std::nullopt},
        {E::ACHIEVEMENT_UNLOCKED, failure("", "a1"), G::ACHIEVEMENT_REPORT_SUCCEEDED, Fields{{"achievementID", "a1"}},
         "", std::nullopt},
        {E::UNLOCK_FAILED, failure("locked", "a1"), G::ACHIEVEMENT_REPORT_FAILED, Fields{{"errorID", "locked"}}, "",
         std::nullopt},
        {E::INCREMENT_SUCCEEDED, failure("", "a1"), G::ACHIEVEMENT_REPORT_SUCCEEDED, Fields{{"achievementID", "a1"}},
         "", "achievement report success:a1"},
        {E::INCREMENT_FAILED, failure("busy", "a1"), G::ACHIEVEMENT_REPORT_FAILED,
         Fields{{"errorID", "busy"}, {"achievementID", "a1"}}, "busy", "achievement report failed:msg=busy,ach=a1"},
        {E::ACHIEVEMENT_REVEALED, failure("", "a1"), G::ACHIEVEMENT_REVEAL_SUCCEEDED, Fields{{"achievementID", "a1"}},
         "", "achievement reveal success:a1"},
        {E::REVEAL_FAILED, failure("gone", "a1"), G::ACHIEVEMENT_REVEAL_FAILED, Fields{{"errorID", "gone"}}, "",
         std::nullopt},
        {E::ACHIEVEMENTS_LOADED, lists(), G::ACHIEVEMENT_DATA_LOADED, Fields{{"data", ListKind::achievements}}, "",
         std::nullopt},
        {E::ACHIEVEMENTS_LOAD_FAILED, failure("x1"), G::ACHIEVEMENT_DATA_FAILED, Fields{{"errorID", "x1"}}, "",
         std::nullopt},
        {E::LEADERBOARD_METADATA_LOADED, lists(), G::LEADERBOARD_DATA_LOADED, Fields{{"data", ListKind::leaderboards}},
         "", std::nullopt},
        {E::LEADERBOARD_METADATA_LOAD_FAILED, failure("x2"), G::LEADERBOARD_DATA_FAILED, Fields{{"errorID", "x2"}}, "",
         std::nullopt},
        {E::SCORES_LOADED, lists(), G::SCORES_LOADED, Fields{{"data", ListKind::scores}}, "", std::nullopt},
        {E::SCORES_LOAD_FAILED, failure("x3"), G::SCORES_FAILED, Fields{{"errorID", "x3"}}, "", std::nullopt},
        {E::ACHIEVEMENTS_VIEW_DISMISSED, {}, G::ACHIEVEMENTS_VIEW_CLOSED, std::nullopt, "", std::nullopt},
        {E::LEADERBOARD_VIEW_DISMISSED, {}, G::LEADERBOARD_VIEW_CLOSED, std::nullopt, "", std::nullopt},
    };
    // Ties the table to the extension's list of result types: a type added there without a row
    // here fails at once.
    ASSERT_EQ(rows.size(), std::size(E::kResultTypes));
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.notification));
        heard.clear();
        log.clear();
        // fire takes its data by value, so the row stays intact.
        extension->fire(row.notification, row.data);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].type(), row.event);
        expectFields(heard[0], row.fields);
        EXPECT_EQ(heard[0].message(), row.message);
        // A row with a log line allows that line and no other; a row without one demands a silent
        // log.
        if (row.logLine) {
            EXPECT_TRUE(logged(*row.logLine));
            EXPECT_EQ(log.lines().size(), 1u);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    EXPECT_TRUE(extension->calls.empty()) << "a result asks nothing of the extension";
}

// --- records ---

TEST_F(Provider, LookupsAreNullBeforeTheFirstLoad) {
    start();
    EXPECT_EQ(provider.getAchievementByID("a1"), nullptr);
    EXPECT_EQ(provider.getLeaderboardByID("egg"), nullptr);
    EXPECT_EQ(provider.getScoreByPlayerID("p-1"), nullptr);
}

TEST_F(Provider, AchievementsAreRebuiltFromEachLoad) {
    start();
    // Total steps of 0 are read as 100, so 40 steps give 40 percent. The id a1 comes again at the
    // end of the load with 9 of 9, and the lookup must find the first one.
    auto first = achievement("a1", 40, 0);
    first.lastUpdated = 17;
    first.type = 1;
    load({first, achievement("a2", 3, 10, 0), achievement("a3", 0, 5, 2), achievement("a4", 1, 4, 7),
          achievement("a1", 9, 9)});

    const auto a1 = provider.getAchievementByID("a1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->name(), "name of a1");
    EXPECT_EQ(a1->description(), "about a1");
    EXPECT_EQ(a1->lastUpdated(), 17.0);
    EXPECT_EQ(a1->type(), 1);
    EXPECT_EQ(a1->totalSteps(), 100) << "0 total steps reads as 100";
    EXPECT_EQ(a1->currentSteps(), 40);
    EXPECT_DOUBLE_EQ(a1->percent(), 40);
    EXPECT_DOUBLE_EQ(provider.getAchievementByID("a2")->percent(), 30);

    // Completion follows the state, not the steps: a2 has state 0 and counts as completed at 3 of
    // 10. State 2 makes a3 hidden, and the unknown state 7 of a4 is neither.
    struct StateCase {
        const char* id;
        bool completed;
        bool hidden;
    };
    for (const auto& [id, completed, hidden] : {StateCase{"a1", false, false}, StateCase{"a2", true, false},
                                                StateCase{"a3", false, true}, StateCase{"a4", false, false}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(provider.getAchievementByID(id)->completed(), completed);
        EXPECT_EQ(provider.getAchievementByID(id)->isHidden(), hidden);
    }

    // a2 comes back with the default state 1, so it is no longer completed: nothing of the old
    // record is merged into the new one.
    load({achievement("a2", 5, 10)});
    EXPECT_EQ(provider.getAchievementByID("a1"), nullptr) << "a load replaces the list";
    EXPECT_EQ(provider.getAchievementByID("a2")->currentSteps(), 5);
    EXPECT_FALSE(provider.getAchievementByID("a2")->completed());
}

// Leaderboards and scores arrive in the same data, but each result type takes only its own list,
// which is why the data is fired twice.
TEST_F(Provider, BoardsAndScoresAreRebuiltFromEachLoad) {
    start();
    Data data;
    data.leaderboards = {{"Egg", "egg", 0}, {"Soliva", "soliva", 1}};
    data.scores = {{1200, 1, "p-1", "1st", "1,200", "Ann", 55}, {900, 2, "p-2", "2nd", "900", "Bo", 66}};
    extension->fire(IGameServicesExtension::LEADERBOARD_METADATA_LOADED, data);
    extension->fire(IGameServicesExtension::SCORES_LOADED, data);

    const auto egg = provider.getLeaderboardByID("egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->name(), "Egg");
    EXPECT_EQ(egg->scoreOrder(), 0);
    EXPECT_EQ(provider.getLeaderboardByID("soliva")->scoreOrder(), 1);
    const auto second = provider.getScoreByPlayerID("p-2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->score(), 900);
    EXPECT_EQ(second->rank(), 2);
    EXPECT_EQ(second->displayRank(), "2nd");
    EXPECT_EQ(second->displayScore(), "900");
    EXPECT_EQ(second->playerName(), "Bo");
    EXPECT_EQ(second->timestamp(), 66.0);
    EXPECT_EQ(second->context(), 0u);
    // Scores were fired last, so this is the scores event.
    const auto event = heard.back();
    // Compares pointers, not contents: event and lookup share one record.
    EXPECT_EQ(event.data()->list<ScoreList>("data")->at(1), second) << "the event carries the records the lookups find";

    // An empty load is a load too and empties the list, so the earlier score is gone while the
    // leaderboards stay.
    extension->fire(IGameServicesExtension::SCORES_LOADED, Data{});
    EXPECT_EQ(provider.getScoreByPlayerID("p-2"), nullptr);
    EXPECT_NE(provider.getLeaderboardByID("egg"), nullptr) << "each list has its own load";
}

// --- achievement reports ---

TEST_F(Provider, HalfOfTenWithThreeDoneSendsTwoAndHoldsFiftyOnceConfirmed) {
    start();
    load({achievement("a1", 3, 10)});
    EXPECT_TRUE(provider.reportAchievement("a1", 0.5));
    EXPECT_EQ(callsThenClear(), Calls{"increment a1 2"});
    // Held across the confirmation, which updates this record in place, so the pointer shows the
    // new values without another lookup.
    const auto a1 = provider.getAchievementByID("a1");
    EXPECT_EQ(a1->currentSteps(), 3) << "nothing changes before the service confirms";
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_DOUBLE_EQ(a1->percent(), 50);
    EXPECT_EQ(a1->currentSteps(), 5);
}

// Steps to send are the completion times the total, rounded, less the steps already done. 0.25 of
// 10 is 2.5 and becomes 3, 0.24 becomes 2, and 0.999 becomes 10 but still goes out as an
// increment, being below 1.
TEST_F(Provider, ReportedCompletionRoundsHalvesUpAndSendsOnlyWhatIsMissing) {
    struct Case {
        double completion;
        int current;
        int total;
        int sent;  // 0: nothing sent, false answered
    };
    // A total of 0 counts as 100, so 0.5 gives 50. With 3 steps done, 0.3 leaves 0 and 0.2 leaves
    // -1, and neither is sent. Zero, negative and infinitely negative completions are refused as
    // well.
    const std::vector<Case> cases = {
        {0.25, 0, 10, 3}, {0.24, 0, 10, 2}, {0.999, 0, 10, 10},
        {0.5, 0, 0, 50},  {0.3, 3, 10, 0},  {0.2, 3, 10, 0},
        {0, 0, 10, 0},    {-2, 0, 10, 0},   {-std::numeric_limits<double>::infinity(), 0, 10, 0},
    };
    start();
    for (const auto& [completion, current, total, sent] : cases) {
        SCOPED_TRACE(std::to_string(completion) + " of " + std::to_string(total) + " with " + std::to_string(current));
        // A new load per case sets the steps afresh, but it does not clear increments in flight.
        load({achievement("a1", current, total)});
        EXPECT_EQ(provider.reportAchievement("a1", completion), sent > 0);
        EXPECT_EQ(callsThenClear(), sent > 0 ? Calls{"increment a1 " + std::to_string(sent)} : Calls{});
        // Answered, so that the next case starts with nothing in flight.
        if (sent > 0) extension->fireAchievementId(IGameServicesExtension::INCREMENT_FAILED, "a1", "x");
    }
}

// A partial report needs the record's total and current steps to work out the difference, so
// without a record it is refused. Not-a-number is refused even with one.
TEST_F(Provider, PartialReportWithoutARecordSendsNothing) {
    start();
    EXPECT_FALSE(provider.reportAchievement("a1", 0.5)) << "before any load";
    load({achievement("a1", 3, 10)});
    EXPECT_FALSE(provider.reportAchievement("a9", 0.5)) << "an id not delivered";
    EXPECT_FALSE(provider.reportAchievement("a1", std::nan("")));
    EXPECT_TRUE(extension->calls.empty());
}

// A completion of 1 or more unlocks outright and needs no record, so it works before the first
// load. Leaving the argument out means a full report too.
TEST_F(Provider, FullReportUnlocksLoadedOrNot) {
    start();
    EXPECT_TRUE(provider.reportAchievement("a1", 1));
    // Loaded as hidden, so that the unlock can be seen to clear that along with raising the steps
    // from 3 to 10.
    load({achievement("a1", 3, 10, 2)});
    EXPECT_TRUE(provider.reportAchievement("a1", 1.5));
    EXPECT_TRUE(provider.reportAchievement("a1"));
    EXPECT_EQ(callsThenClear(), (Calls{"unlock a1", "unlock a1", "unlock a1"}));

    extension->fireAchievementId(IGameServicesExtension::ACHIEVEMENT_UNLOCKED, "a1");
    const auto a1 = provider.getAchievementByID("a1");
    EXPECT_TRUE(a1->completed());
    EXPECT_FALSE(a1->isHidden());
    EXPECT_EQ(a1->currentSteps(), 10);
    EXPECT_DOUBLE_EQ(a1->percent(), 100);
    EXPECT_EQ(a1->lastUpdated(), kNow);
}

// reportAchievement passes its requests on while signed out, for increments and unlocks alike,
// whereas reportAchievementProgress is refused in that state.
TEST_F(Provider, ReportsDoNotAskForTheSignIn) {
    start();
    load({achievement("a1", 3, 10)});
    extension->signedIn = false;
    EXPECT_TRUE(provider.reportAchievement("a1", 0.5));
    EXPECT_TRUE(provider.reportAchievement("a1", 1));
    EXPECT_EQ(extension->calls, (Calls{"increment a1 2", "unlock a1"}));
    EXPECT_FALSE(logged("not logged in!"));
}

// --- increments in flight ---

TEST_F(Provider, TwoIncrementsInFlightAreConfirmedInOrder) {
    start();
    load({achievement("a1", 0, 10)});
    ASSERT_TRUE(provider.reportAchievement("a1", 0.3));
    ASSERT_TRUE(provider.reportAchievement("a1", 0.5));
    EXPECT_FALSE(provider.reportAchievement("a1", 0.4)) << "already on its way";
    EXPECT_EQ(callsThenClear(), (Calls{"increment a1 3", "increment a1 2"})) << "the second adds only its part";
    const auto a1 = provider.getAchievementByID("a1");
    // Answers carry no step count, so they are matched to the increments in the order sent: the
    // first confirms 3 steps, the second 2.
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_DOUBLE_EQ(a1->percent(), 30);
    EXPECT_EQ(a1->currentSteps(), 3);
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_DOUBLE_EQ(a1->percent(), 50);
    EXPECT_EQ(a1->currentSteps(), 5);
    // The queue for a1 is empty by now, so this surplus answer has no steps to add.
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(a1->currentSteps(), 5) << "an answer without an increment in flight changes nothing";
}

// The increments of 3 and 2 steps are in flight when the first fails. Its entry must be removed,
// or the next success would be credited with its 3 steps.
TEST_F(Provider, AFailedIncrementLeavesNoPercentForTheNextConfirmation) {
    start();
    load({achievement("a1", 0, 10)});
    ASSERT_TRUE(provider.reportAchievement("a1", 0.3));
    ASSERT_TRUE(provider.reportAchievement("a1", 0.5));
    extension->calls.clear();
    const auto a1 = provider.getAchievementByID("a1");
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_FAILED, "a1", "busy");
    EXPECT_DOUBLE_EQ(a1->percent(), 0);
    EXPECT_EQ(a1->currentSteps(), 0);
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    // Confirmed are 0 + 2 = 2 steps, so the percent is 20 and not the 50 the second report aimed
    // at, since that goal counted on the failed part.
    EXPECT_EQ(a1->currentSteps(), 2) << "only the second increment reached the service";
    EXPECT_DOUBLE_EQ(a1->percent(), 20);
    // With nothing left in flight the same report now sends 5 - 2 = 3, so repeating it is how a
    // lost increment is recovered.
    EXPECT_TRUE(provider.reportAchievement("a1", 0.5));
    EXPECT_EQ(extension->calls, Calls{"increment a1 3"}) << "the next report makes up for the failure";
}

// Mixes both ways to report. 0.95 of 10 is 9.5 and rounds to 10; less the 6 done and the 3 in
// flight, 1 is sent.
TEST_F(Provider, ProgressIncrementsAddTheirStepsUpToTheTotal) {
    start();
    load({achievement("a1", 6, 10)});
    ASSERT_TRUE(provider.reportAchievementProgress("a1", 3));
    ASSERT_TRUE(provider.reportAchievement("a1", 0.95));
    // Progress steps are sent as given, though the total would already be reached; the cap is
    // applied to the record on confirmation.
    ASSERT_TRUE(provider.reportAchievementProgress("a1", 5));
    EXPECT_EQ(extension->calls, (Calls{"increment a1 3", "increment a1 1", "increment a1 5"}));
    const auto a1 = provider.getAchievementByID("a1");
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(a1->currentSteps(), 9);
    EXPECT_DOUBLE_EQ(a1->percent(), 90);
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    // The steps are full at 9 + 1 = 10, yet the percent is the 95 that was reported, not one
    // recomputed from rounded steps.
    EXPECT_EQ(a1->currentSteps(), 10);
    EXPECT_DOUBLE_EQ(a1->percent(), 95) << "the report's own percent";
    // 10 + 5 would be 15 and is held at 10. A progress increment has no reported percent of its
    // own, so it is worked out from the steps: 100.
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(a1->currentSteps(), 10) << "capped at the total";
    EXPECT_DOUBLE_EQ(a1->percent(), 100);
}

// Increments in flight are kept by id apart from the records, so replacing the list must not lose
// them.
TEST_F(Provider, IncrementsInFlightOutliveAReload) {
    start();
    ASSERT_TRUE(provider.reportAchievementProgress("a1", 2)) << "sent before any load";
    load({achievement("a1", 0, 10)});
    // The 2 steps sent before the load are counted: 5 - 0 - 2 = 3.
    ASSERT_TRUE(provider.reportAchievement("a1", 0.5));
    EXPECT_EQ(callsThenClear(), (Calls{"increment a1 2", "increment a1 3"}));
    load({achievement("a1", 0, 10)});
    // Looked up after the second load, because that load replaced the earlier record and the
    // answers apply to the new one.
    const auto a1 = provider.getAchievementByID("a1");
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(a1->currentSteps(), 2) << "the first answer is the progress increment's";
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(a1->currentSteps(), 5);
    EXPECT_DOUBLE_EQ(a1->percent(), 50);
}

// The half report is still unanswered when the unlock arrives. Its late confirmation must neither
// push the steps past 10 nor set the percent back to 50.
TEST_F(Provider, AnIncrementConfirmedAfterTheUnlockLeavesItComplete) {
    start();
    load({achievement("a1", 0, 10)});
    ASSERT_TRUE(provider.reportAchievement("a1", 0.5));
    ASSERT_TRUE(provider.reportAchievement("a1", 1));
    extension->fireAchievementId(IGameServicesExtension::ACHIEVEMENT_UNLOCKED, "a1");
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    const auto a1 = provider.getAchievementByID("a1");
    EXPECT_EQ(a1->currentSteps(), 10);
    EXPECT_DOUBLE_EQ(a1->percent(), 100);
    EXPECT_TRUE(a1->completed());
}

// The success for a2 has no increment in flight under that id. It must change neither record and
// must not use up the entry waiting for a1, which its own answer then confirms with 5 steps.
TEST_F(Provider, ResultsForAnotherAchievementLeaveARecordAlone) {
    start();
    load({achievement("a1", 0, 10), achievement("a2", 0, 10)});
    ASSERT_TRUE(provider.reportAchievement("a1", 0.5));
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a2");
    EXPECT_EQ(provider.getAchievementByID("a1")->currentSteps(), 0);
    EXPECT_EQ(provider.getAchievementByID("a2")->currentSteps(), 0);
    extension->fireAchievementId(IGameServicesExtension::INCREMENT_SUCCEEDED, "a1");
    EXPECT_EQ(provider.getAchievementByID("a1")->currentSteps(), 5);
}

}  // namespace

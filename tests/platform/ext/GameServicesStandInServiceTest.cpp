// The game-services stand-in service on its own: the player, best scores per board, achievements, the request
// list and the kept state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/time/Clock.hpp"

namespace {

using Json = nlohmann::ordered_json;
using platform::ext::standin::GameServicesStandInService;
using platform::ext::standin::StandInReply;

struct GameServicesService : ::testing::Test {
    platform::time::ManualClock clock;
    // Built on the manual clock declared above it, so tests can move the time that the service
    // sees. Of the two boards, "all" gets no scores in these tests.
    GameServicesStandInService service{clock, {.boards = {{"egg", "Egg"}, {"all", "Combined"}}, .playerName = "Ada"}};
    std::string token;

    // Each test begins signed in, so the request list already holds one "signIn" entry before the
    // test's own requests.
    void SetUp() override {
        const StandInReply in = service.handle("signIn", "", Json::object());
        ASSERT_EQ(in.status, 200);
        token = in.body["token"].get<std::string>();
    }
    // Sends the token from SetUp; tests that need another token or none call handle() directly.
    StandInReply ask(std::string_view op, Json body) { return service.handle(op, token, body); }
};

TEST_F(GameServicesService, SignInHandsOutTheOnePlayer) {
    // A second sign-in gives the same player but a different token.
    const StandInReply again = service.handle("signIn", "", Json::object());
    EXPECT_EQ(again.body["playerId"], "player-1");
    EXPECT_EQ(again.body["playerName"], "Ada");
    EXPECT_NE(again.body["token"], token);
    EXPECT_EQ(GameServicesStandInService::wrongReplyField("signIn", again.body), "");
}

TEST_F(GameServicesService, TheBestScorePerBoardIsKept) {
    struct Step {
        const char* board;
        // Kept as Json so that a step can send a fraction or a string where a whole number is
        // expected.
        Json score;
        int status;
        std::int64_t best;  // of the egg board afterwards
    };
    // The steps run against one service, so their order matters: 1200 is held, 900 is accepted
    // with status 200 but changes nothing, 1500 replaces it. 2147483648 is one more than the
    // largest signed 32-bit value and is refused, like every later step, with the best still at
    // 1500.
    const std::vector<Step> steps = {
        {"egg", 1200, 200, 1200},         {"egg", 900, 200, 1200},    // lower: the best stays
        {"egg", 1500, 200, 1500},         {"eggs", 5000, 400, 1500},  // not a board
        {"egg", 2147483648LL, 400, 1500},                             // beyond 32 bits
        {"egg", 12.5, 400, 1500},         {"egg", "99", 400, 1500},
    };
    for (const auto& s : steps) {
        const StandInReply r = ask("submitScore", Json{{"leaderboardId", s.board}, {"score", s.score}});
        EXPECT_EQ(r.status, s.status) << s.board << " " << s.score.dump();
        // Holds after every step, refused ones included, because the first step already stored a
        // score.
        ASSERT_TRUE(service.best("egg").has_value());
        EXPECT_EQ(service.best("egg")->score, s.best) << s.score.dump();
        if (r.status == 200) {
            EXPECT_EQ(GameServicesStandInService::wrongReplyField("submitScore", r.body), "");
        }
    }
    const StandInReply unknown = ask("submitScore", Json{{"leaderboardId", "eggs"}, {"score", 1}});
    // The error repeats the board id as it was sent, so a misspelt one can be recognised.
    EXPECT_NE(unknown.body["error"].get<std::string>().find("no leaderboard \"eggs\""), std::string::npos);
    // Scores for "egg" do not spill over into the other configured board.
    EXPECT_FALSE(service.best("all").has_value());
}

TEST_F(GameServicesService, LoadScoresGivesThePlayersRowWithinTheSpan) {
    ASSERT_EQ(ask("submitScore", Json{{"leaderboardId", "egg"}, {"score", 1234567}}).status, 200);
    // Checks status and reply fields on every load, then returns the rows. EXPECT is used because
    // gtest's ASSERT macros cannot stand in a lambda that returns a value.
    const auto rows = [&](int span) {
        const StandInReply r = ask("loadScores", Json{{"leaderboardId", "egg"}, {"timeSpan", span}});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(GameServicesStandInService::wrongReplyField("loadScores", r.body), "");
        return r.body["scores"];
    };
    const Json today = rows(0);
    ASSERT_EQ(today.size(), 1u);
    const auto row = GameServicesStandInService::scoreFromJson(today[0]);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->score, 1234567);
    EXPECT_EQ(row->rank, 1);
    EXPECT_EQ(row->displayRank, "1");
    // The display form groups the digits in threes, while `score` keeps the plain number.
    EXPECT_EQ(row->displayScore, "1,234,567");
    EXPECT_EQ(row->playerId, "player-1");
    EXPECT_EQ(row->playerName, "Ada");
    // The manual clock has not been moved since the submission, so the stored time equals the
    // present one exactly.
    EXPECT_EQ(row->timestamp, static_cast<double>(clock.wallClockMs()));

    // Two days are 172,800,000 ms. The score is now too old for span 0 but still within span 1.
    clock.setWallStart(clock.wallClockMs() + 2LL * 24 * 3600 * 1000);  // two days on
    EXPECT_TRUE(rows(0).empty());
    EXPECT_EQ(rows(1).size(), 1u);
    // Adds to the two days above, so the score is nine days old: outside span 1, while span 2
    // still returns it.
    clock.setWallStart(clock.wallClockMs() + 7LL * 24 * 3600 * 1000);
    EXPECT_TRUE(rows(1).empty());
    EXPECT_EQ(rows(2).size(), 1u);
    // A configured board without scores answers with an empty list; an unknown board, or a span
    // beyond 0 to 2, is refused with 400.
    EXPECT_TRUE(ask("loadScores", Json{{"leaderboardId", "all"}, {"timeSpan", 2}}).body["scores"].empty());
    EXPECT_EQ(ask("loadScores", Json{{"leaderboardId", "nope"}, {"timeSpan", 2}}).status, 400);
    EXPECT_EQ(ask("loadScores", Json{{"leaderboardId", "egg"}, {"timeSpan", 3}}).status, 400);

    const Json boards = ask("loadLeaderboards", Json::object()).body["leaderboards"];
    ASSERT_EQ(boards.size(), 2u);
    // Boards come back in the order of the configuration, so index 1 is "all".
    EXPECT_EQ(boards[1], (Json{{"name", "Combined"}, {"id", "all"}, {"scoreOrder", 1}}));
}

TEST_F(GameServicesService, AnAchievementFirstReportedBecomesKnown) {
    // No achievement is configured beforehand. The first report creates it, with the id doubling
    // as its name and type 1 for one that counts steps.
    ASSERT_EQ(ask("incrementAchievement", Json{{"achievementId", "playEgg"}, {"steps", 1}}).status, 200);
    auto inc = service.achievement("playEgg");
    ASSERT_TRUE(inc.has_value());
    EXPECT_EQ(inc->name, "playEgg");
    EXPECT_EQ(inc->type, 1);
    EXPECT_EQ(inc->currentSteps, 1);
    EXPECT_EQ(inc->totalSteps, GameServicesStandInService::kIncrementalTotalSteps);
    EXPECT_EQ(inc->state, 1);

    // Steps stop at the total, which unlocks it.
    const StandInReply last = ask("incrementAchievement", Json{{"achievementId", "playEgg"}, {"steps", 500}});
    // 1 + 500 would be 501; the count is capped at the total of 100, and state changes from 1 to
    // 0, which is unlocked.
    EXPECT_EQ(last.body["currentSteps"], 100);
    EXPECT_EQ(last.body["state"], 0);
    EXPECT_EQ(GameServicesStandInService::wrongReplyField("incrementAchievement", last.body), "");

    // Unlocking an unknown id also creates it, but as type 0, the kind without steps.
    ASSERT_EQ(ask("unlockAchievement", Json{{"achievementId", "giant"}}).status, 200);
    EXPECT_EQ(service.achievement("giant")->state, 0);
    EXPECT_EQ(service.achievement("giant")->type, 0);
    ASSERT_EQ(ask("revealAchievement", Json{{"achievementId", "secret"}}).status, 200);
    // A revealed achievement is known but not unlocked, so it has the same state 1 as one in
    // progress.
    EXPECT_EQ(service.achievement("secret")->state, 1);

    // Also refused are zero steps, missing steps, a missing id and an empty id.
    for (const Json& bad : {Json{{"achievementId", "giant"}, {"steps", 1}},  // standard: no steps
                            Json{{"achievementId", "playEgg"}, {"steps", 0}}, Json{{"achievementId", "x"}},
                            Json{{"steps", 1}}, Json{{"achievementId", ""}, {"steps", 1}}})
        EXPECT_EQ(ask("incrementAchievement", bad).status, 400) << bad.dump();
    // The refused request for "x" had an id but no steps, and must not have created the
    // achievement on the way.
    EXPECT_FALSE(service.achievement("x").has_value());

    const Json list = ask("loadAchievements", Json::object()).body["achievements"];
    // The three created above, in the order of their first report, so entry 0 is "playEgg".
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(GameServicesStandInService::achievementFromJson(list[0])->currentSteps, 100);
}

TEST_F(GameServicesService, TheRequestListHoldsEveryRequestAndNoToken) {
    (void)ask("submitScore", Json{{"leaderboardId", "egg"}, {"score", 10}});
    (void)service.handle("submitScore", "not-a-token", Json{{"leaderboardId", "egg"}, {"score", 20}});
    // Enters a request that the service never handled, with the status and fault that the caller
    // supplies; its score of 30 must not count.
    service.noteFault("submitScore", Json{{"leaderboardId", "egg"}, {"score", 30}}, 503, "status 503");
    (void)ask("noSuchOp", Json::object());
    const auto& heard = service.requests();
    // The sign-in from SetUp plus the four requests above, whether accepted, refused, faulted or
    // unknown.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].op, "signIn");
    EXPECT_EQ(heard[0].status, 200);
    EXPECT_EQ(heard[1].fields, (Json{{"leaderboardId", "egg"}, {"score", 10}}));
    // A wrong token gives 401, and the request is still listed; the unknown operation further down
    // had a valid token and gets 404.
    EXPECT_EQ(heard[2].status, 401);
    EXPECT_EQ(heard[3].status, 503);
    EXPECT_EQ(heard[3].fault, "status 503");
    EXPECT_EQ(heard[4].status, 404);
    EXPECT_EQ(service.best("egg")->score, 10) << "a refused score is not held";
    const std::string dumped = service.requestsJson().dump() + service.state().dump();
    EXPECT_EQ(dumped.find(token), std::string::npos);
    // Not even a field of that name may appear in the list or the state, although the sign-in
    // reply carried one.
    EXPECT_EQ(dumped.find("token"), std::string::npos);
}

TEST_F(GameServicesService, TheStateRoundTripsAndDamagedStateStartsAfresh) {
    (void)ask("submitScore", Json{{"leaderboardId", "egg"}, {"score", 77}});
    (void)ask("incrementAchievement", Json{{"achievementId", "a"}, {"steps", 3}});
    const Json kept = service.state();
    // A second service with the same configuration, so whatever it knows after restore() came from
    // the kept state.
    GameServicesStandInService again(clock, service.config());
    again.restore(kept);
    EXPECT_EQ(again.state(), kept);
    EXPECT_EQ(again.playerId(), "player-1");
    EXPECT_EQ(again.achievement("a")->currentSteps, 3);

    // The damage ranges from a wrong top-level type and missing parts to a score that is a string
    // and an achievement that is a bare number.
    for (const Json& damaged :
         {Json(nullptr), Json::array(), Json{{"player", nullptr}},
          Json{{"player", nullptr}, {"scores", {{"egg", {{"score", "x"}}}}}, {"achievements", Json::array()}},
          Json{{"player", nullptr}, {"scores", Json::object()}, {"achievements", {1}}}}) {
        // Good state goes in first, so the checks below show that damaged input also clears what
        // was held; on an empty service they would pass without proving anything.
        again.restore(kept);
        again.restore(damaged);
        EXPECT_FALSE(again.best("egg").has_value()) << damaged.dump();
        EXPECT_TRUE(again.achievements().empty()) << damaged.dump();
    }
}

}  // namespace

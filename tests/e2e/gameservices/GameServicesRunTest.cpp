// Game services through the real soliva binary, headless in UTC: a first-time player is signed in to the kit's
// game-services fake at start, plays the first stage to its end, and the score reaches the egg board although
// the first report is refused: the slot keeps it until the game-over popup's submission is confirmed. The end of
// the level also steps the egg stage's hundred-plays achievement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/time/Clock.hpp"
#include "support/DataFolder.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::expectNoErrorLine;
using e2e_test::lines;
using platform::ext::standin::GameServicesStandInService;

/// Board ids of the run's settings, 18 characters each as the service's are.
constexpr std::string_view kEgg = "CgkIsolivaBoardEgg";
const std::vector<GameServicesStandInService::Board> kBoards = {{std::string(kEgg), "Egg"},
                                                                {"CgkIsolivaBoardCat", "Caterpillar"},
                                                                {"CgkIsolivaBoardChr", "Chrysalis"},
                                                                {"CgkIsolivaBoardSol", "Soliva"},
                                                                {"CgkIsolivaBoardAll", "Combined"}};
/// The play's last drag ends at 27.6 s; game over comes about 1 s later. Headless frames do not wait for the
/// loopback, so the run goes on 7 s more for the held score's answer to arrive, whatever the machine's pace.
constexpr long kRunMs = 36000;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The service id of a packaged achievement, by its bookkeeping name.
std::string achievementId(std::string_view name) {
    pugi::xml_document doc;
    const fs::path file = fs::path(SOLIVA_SOURCE_DIR) / "assets/config/achievements.xml";
    if (!doc.load_file(file.c_str())) return {};
    for (const auto& node : doc.document_element().children())
        if (node.attribute("name").value() == name) return node.attribute("androidID").value();
    return {};
}

class GameServicesRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
        e2e_test::DataFolder(dir_ / "data").markLessons();
    }

    fs::path writeSettings() {
        nlohmann::json services = {{"standIn", server_.origin()}};
        const char* keys[] = {"leaderboardEgg", "leaderboardCaterpillar", "leaderboardChrysalis", "leaderboardSoliva",
                              "leaderboardCombined"};
        for (std::size_t i = 0; i < kBoards.size(); ++i) services[keys[i]] = kBoards[i].id;
        const nlohmann::json settings = {{"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "3000"}}},
                                         {"gameServices", services}};
        const fs::path file = dir_ / "settings.json";
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    /// The score reports the fake heard for a board, in order.
    std::vector<kit::Recorded> scoreReports(std::string_view board) const {
        std::vector<kit::Recorded> out;
        for (const auto& r : server_.requests()) {
            if (r.path != route_.key() + "submitScore") continue;
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            if (body.is_object() && body.value("leaderboardId", "") == board) out.push_back(r);
        }
        return out;
    }

    kit::KitServer server_;
    platform::time::SystemClock clock_;
    std::shared_ptr<GameServicesStandInService> service_ =
        std::make_shared<GameServicesStandInService>(clock_, GameServicesStandInService::Config{.boards = kBoards});
    kit::StandInRoute route_{service_};
};

TEST_F(GameServicesRun, AFirstPlayerIsSignedInAndTheRefusedScoreGoesOutAgainFromGameOver) {
    server_.plan(route_.key() + "submitScore", kit::Fault::withStatus(503));
    const std::string script = readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7-fast.txt");
    ASSERT_FALSE(script.empty());
    std::ofstream(dir_ / "input.txt") << script;
    const auto r =
        e2e_test::runSoliva("--headless --settings '" + writeSettings().string() + "' --data-dir '" +
                                (dir_ / "data").string() + "' --level Stage:0 --seed 7 --input '" +
                                (dir_ / "input.txt").string() + "' --frames " + std::to_string(kRunMs * 60 / 1000),
                            "TZ=UTC");
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    expectNoErrorLine(out);
    EXPECT_EQ(count(out, "4: Log :  Analytics: pageView pageGameServicesAuthorizationSuccess"), 1u) << r.out;
    ASSERT_EQ(count(out, "Flow: open GameOverPopup"), 1u) << r.out;

    // Out of moves, then the game-over popup: the first refused, the second held.
    const auto reports = scoreReports(kEgg);
    ASSERT_EQ(reports.size(), 2u) << r.out;
    EXPECT_EQ(reports[0].faultStatus, 503);
    EXPECT_TRUE(reports[1].fault.empty());
    const std::string stepped = achievementId("playEggHundredTimes");
    ASSERT_FALSE(stepped.empty());
    route_.withService([&](platform::ext::standin::StandInService&) {
        const auto best = service_->best(std::string(kEgg));
        ASSERT_TRUE(best.has_value());
        EXPECT_EQ(best->score, 273);
        int heldScores = 0;
        for (const auto& request : service_->requests())
            if (request.op == "submitScore" && request.status == 200) ++heldScores;
        EXPECT_EQ(heldScores, 1) << "the service held the score once";
        const auto achievement = service_->achievement(stepped);
        ASSERT_TRUE(achievement.has_value()) << stepped;
        EXPECT_EQ(achievement->currentSteps, 1) << "one step from the end of the level";
    });

    for (const auto& request : server_.requests()) {
        const std::string authorization = request.header("Authorization");
        if (authorization.size() > 7) {
            EXPECT_EQ(r.out.find(authorization.substr(7)), std::string::npos) << "no token in the log";
        }
    }
    const auto player = e2e_test::DataFolder(dir_ / "data").playerData();
    ASSERT_TRUE(player.is_object()) << player;
    EXPECT_EQ(player.value("shouldAutoLogInToGameServices", false), true);
    ASSERT_TRUE(player.contains("unsubmittedHighScores"));
    EXPECT_EQ(player["unsubmittedHighScores"][0], "0") << "confirmed, so nothing waits";
}

}  // namespace

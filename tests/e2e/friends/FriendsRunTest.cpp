// The real soliva binary, headless in UTC, with the social stand-in, the fake graph and the fake platform on a
// loopback kit server: the social button of level select runs the whole login chain and its sync popup, the stage
// leaderboard lists the friends with their pictures, and a level played after it ends with the player and the rival
// on game over; with the platform stalled the popup shows its failure text and closes on level select.
//
// SOLIVA_E2E_KEEP=DIR keeps each run's folder (shots, log, store) there under the test's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ext/standin/SocialNetworkStandInService.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "support/DataFolder.hpp"
#include "support/LoadingScreenShot.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e_test::count;
using e2e_test::DataFolder;
using e2e_test::expectNoErrorLine;
using e2e_test::lines;
using e2e_test::missingInOrder;
using puzzle::data::SaveDataKeys;

struct At {
    int x;
    int y;
};

constexpr At kIntroPrompt = {240, 600};
constexpr At kSocialButton = {385, 725};
constexpr long kIntroTapMs = 4500;
/// Level select has come in (5.4 s) and takes touches.
constexpr long kSocialMs = 7000;
constexpr long kShotEveryMs = 500;
/// The lowest entry of level select, the first stage.
constexpr At kEggEntry = {240, 612};
/// Game over shows this long after the last drag.
constexpr long kGameOverInMs = 6000;
constexpr const char* kSalt = "TestSalt0123456789";

/// The sync popup's failure text: its message (0xFFFB8B) runs to three lines, where the progress text has one.
bool showsSyncFailure(const fs::path& shot) {
    return e2e_test::colourShare(shot, 95, 362, 385, 420, 0xFFFB8B, 24) > 0.04;
}

/// The colour (0xRRGGBB) of the fake graph's picture of that user.
std::uint32_t pictureColour(std::string_view id) {
    const std::string png = kit::GraphFake::picturePng(id);
    const auto decoded = platform::image::PictureDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    if (!decoded || decoded.picture.rgba.size() < 3) return 0;
    const auto& p = decoded.picture.rgba;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

/// The stage leaderboard's three rows (Robin, the player, Sam) each show their friend's picture in its box.
bool showsPictures(const fs::path& shot) {
    const struct {
        const char* id;
        int top;
    } rows[] = {{"10002", 290}, {"10001", 345}, {"10003", 400}};
    for (const auto& row : rows)
        if (e2e_test::colourShare(shot, 140, row.top, 175, row.top + 30, pictureColour(row.id), 12) < 0.9) return false;
    return true;
}

/// Pixels of a box of a 480 x 762 shot that are light text: cyan (the player's colour, 0xA0FFF7) or grey-white
/// (the rival's, 0xEDEDED).
std::pair<int, int> cyanAndWhiteText(const fs::path& shot, int y0, int y1) {
    int width = 0;
    const auto pixels = e2e_test::pngPixels(shot, width);
    if (pixels.size() != 480u * 762u) return {-1, -1};
    int cyan = 0;
    int white = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 60; x < 420; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 480u + static_cast<std::size_t>(x)];
            const int r = static_cast<int>((p >> 16) & 0xFF);
            const int g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            if (g > 150 && g - r > 40 && b - r > 40) ++cyan;
            if (r > 150 && g - r < 20 && b - r < 20) ++white;
        }
    return {cyan, white};
}

/// The game-over block's two entries: the rival's line above the player's, in their colours (the sign-in message
/// in their place is white only).
bool showsGameOverEntries(const fs::path& shot) {
    const auto [rivalCyan, rivalWhite] = cyanAndWhiteText(shot, 365, 395);
    const auto [playerCyan, playerWhite] = cyanAndWhiteText(shot, 412, 445);
    return rivalWhite > 100 && rivalCyan < 20 && playerCyan > 100;
}

class FriendsRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
        graph_.mountOn(server_);
        platform_.mountOn(server_);
        // The platform knows the stand-in's player by its social id, with an egg score below the local best; two
        // friends have egg scores: a rival above the player and one below.
        platform_.setLoginOf([this](const std::string& token) -> std::optional<std::string> {
            const bool issued = route_.withService(
                [&](platform::ext::standin::StandInService&) { return service_->acceptsAccessToken(token); });
            return issued ? std::optional<std::string>(kit::GraphFake::sample().me.id) : std::nullopt;
        });
        platform_.putScore("soliva", "egg", "10001", 3000);
        platform_.putScore("soliva", "egg", "10002", 9000);
        platform_.putScore("soliva", "egg", "10003", 2500);
        // Tutorial played, the stage-0 lessons seen, a stage-0 best below egg's target.
        DataFolder store(dir_ / "data");
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        store.set(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);
        store.set(SaveDataKeys::highScore("Stage", 0), std::string("4000"));
    }
    void TearDown() override {
        if (const char* keep = std::getenv("SOLIVA_E2E_KEEP")) {
            const fs::path to = fs::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::error_code ignored;
            fs::remove_all(to, ignored);
            fs::create_directories(to, ignored);
            fs::copy(dir_, to, fs::copy_options::recursive, ignored);
        }
        TempFolderTest::TearDown();
    }

    fs::path writeSettings() {
        const nlohmann::json settings = {{"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "1500"}}},
                                         {"platformService",
                                          {{"url", server_.origin()},
                                           {"defaultPingUrl", server_.url("/ping")},
                                           {"signingSalt", kSalt},
                                           {"orvenaKey", "Soliva"},
                                           {"gameKey", "soliva"}}},
                                         {"socialNetwork",
                                          {{"appId", "e2e-social-app"},
                                           {"standIn", server_.origin()},
                                           {"graphUrl", server_.url("/graph")},
                                           {"openGraphNamespace", "soliva-e2e"}}}};
        const fs::path file = dir_ / "settings.json";
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    /// The lines of `script`, then `taps` (time, place, later than those lines); frames until `untilMs`, a shot
    /// every 500 ms.
    e2e_test::RunResult play(const std::vector<std::pair<long, At>>& taps, long untilMs, std::string script = {},
                             const std::string& flags = {}) {
        for (const auto& [ms, at] : taps) {
            script += std::to_string(ms) + " down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
            script += std::to_string(ms + 50) + " up " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
        }
        std::ofstream(dir_ / "social.txt") << script;
        auto result = e2e_test::runSoliva(
            "--headless --frames " + std::to_string(untilMs * 60 / 1000) + " " + flags + " --settings '" +
                writeSettings().string() + "' --data-dir '" + (dir_ / "data").string() + "' --input '" +
                (dir_ / "social.txt").string() + "' --screenshot '" + (dir_ / "shot.png").string() +
                "' --screenshot-every " + std::to_string(kShotEveryMs),
            "TZ=UTC");
        std::ofstream(dir_ / "log.txt") << result.out;
        return result;
    }
    /// The shot of the period holding `ms`.
    [[nodiscard]] fs::path shot(long ms) const {
        std::string digits = std::to_string(ms / kShotEveryMs * kShotEveryMs);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / ("shot-" + digits + ".png");
    }

    kit::KitServer server_;
    platform::time::SystemClock clock_;
    std::shared_ptr<platform::ext::standin::SocialNetworkStandInService> service_ =
        std::make_shared<platform::ext::standin::SocialNetworkStandInService>(clock_);
    kit::StandInRoute route_{service_};
    kit::GraphFake graph_{kit::GraphFake::sample(), [this](std::string_view token) {
                              return route_.withService([&](platform::ext::standin::StandInService&) {
                                  return service_->acceptsAccessToken(token);
                              });
                          }};
    kit::PlatformFake platform_{clock_, kit::PlatformFake::Config{.salt = kSalt}};
};

TEST_F(FriendsRun, TheSocialButtonLogsInTheLeaderboardListsFriendsAndGameOverShowsThePlayerAndTheRival) {
    // The sync popup closes once the sync has ended; the social button then opens the stage leaderboard, which BACK
    // closes. The "egg" entry opens the first stage 1.2 s after its tap; the drags (recorded with the first one
    // 3 s into the run) start 4.45 s after the game has opened, and game over shows 6 s after the last.
    constexpr long kLeaderboardMs = kSocialMs + 9000;
    constexpr long kLeaderboardShotMs = kLeaderboardMs + 2500;
    constexpr long kBackMs = kLeaderboardShotMs + 500;
    constexpr long kEggMs = kBackMs + 1500;
    constexpr long kDragShiftMs = kEggMs + 50 + 1200 + 4450 - 3000;
    std::string drags;
    long lastMs = 0;
    for (const std::string& line :
         lines(e2e_test::readFile(fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts/stage0-seed7-fast.txt"))) {
        if (line.empty() || line[0] == '#') continue;
        const auto blank = line.find(' ');
        lastMs = std::stol(line) + kDragShiftMs;
        drags += std::to_string(lastMs) + line.substr(blank) + "\n";
    }
    const long gameOverShotMs = lastMs + kGameOverInMs + 500;
    const long untilMs = gameOverShotMs + 1000;
    std::string script;
    for (const auto& [ms, at] : std::vector<std::pair<long, At>>{
             {kIntroTapMs, kIntroPrompt}, {kSocialMs, kSocialButton}, {kLeaderboardMs, kSocialButton}}) {
        script += std::to_string(ms) + " down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
        script += std::to_string(ms + 50) + " up " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    }
    script += std::to_string(kBackMs) + " key back\n";
    script += std::to_string(kEggMs) + " down " + std::to_string(kEggEntry.x) + " " + std::to_string(kEggEntry.y) +
              "\n" + std::to_string(kEggMs + 50) + " up " + std::to_string(kEggEntry.x) + " " +
              std::to_string(kEggEntry.y) + "\n";
    const auto r = play({}, untilMs, script + drags, "--seed 7");
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(missingInOrder(out, {"Flow: open LevelSelectPanel", "Flow: event fb_login_button_clicked",
                                   "Flow: open FacebookDataSyncPopup", "Flow: closed FacebookDataSyncPopup",
                                   "Flow: event fb_login_button_clicked", "Flow: open StageLeaderboard",
                                   "Flow: closed StageLeaderboard", "Game: opening Stage:0 with seed 7",
                                   "Flow: open GameOverPopup"}),
              "")
        << r.out;
    expectNoErrorLine(out);
    EXPECT_EQ(count(out, "Remote picture refused"), 0u);
    // The platform login took the stand-in's token; the score sync read the four stage boards, the leaderboard and
    // the game-over block their pages, each answered with success (a refused signature answers 501).
    int logins = 0;
    int pages = 0;
    int saves = 0;
    for (const auto& handled : platform_.handled()) {
        logins += handled.method == "User/Authenticate" && handled.errorCode == 0 ? 1 : 0;
        pages += handled.method == "GameLeaderboard/GetPage" && handled.errorCode == 0 ? 1 : 0;
        saves += handled.method == "GameLeaderboard/Save" && handled.errorCode == 0 ? 1 : 0;
    }
    EXPECT_EQ(logins, 1);
    EXPECT_GE(pages, 6);
    // The score sync found the local best above the online one and saved it again; the fake checked its signature.
    EXPECT_GE(saves, 1);
    EXPECT_EQ(platform_.best("soliva", "egg", "10001"), 4000);
    // The graph's player and friends were read from the fake graph, and the rows fetched the friends' pictures.
    int graphReads = 0;
    for (const auto& request : server_.requests())
        graphReads +=
            request.path == "/graph/v2.5/10001/friends" || request.path == "/graph/v2.5/10001/invitable_friends";
    EXPECT_EQ(graphReads, 2);
    for (const char* picture : {"/pictures/10002.png", "/pictures/10003.png"})
        EXPECT_GE(server_.hits(picture), 1u) << picture;
    EXPECT_TRUE(showsPictures(shot(kLeaderboardShotMs))) << shot(kLeaderboardShotMs);
    // The block lists two entries: the player's in its colour and the rival's.
    EXPECT_TRUE(showsGameOverEntries(shot(gameOverShotMs))) << shot(gameOverShotMs);
}

TEST_F(FriendsRun, WithThePlatformStalledTheSyncPopupFailsAndClosesOnLevelSelect) {
    // The stalled login ends in a closed connection a little later.
    server_.plan(platform_.pathOf("User/Authenticate"), kit::Fault::stall(300ms), 3);
    constexpr long kUntilMs = 14500;
    const auto r = play({{kIntroTapMs, kIntroPrompt}, {kSocialMs, kSocialButton}}, kUntilMs);
    const auto out = lines(r.out);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(missingInOrder(out, {"Flow: open LevelSelectPanel", "Flow: event fb_login_button_clicked",
                                   "Flow: open FacebookDataSyncPopup", "Flow: closed FacebookDataSyncPopup"}),
              "")
        << r.out;
    EXPECT_EQ(count(out, "Flow: open FacebookDataSyncPopup"), 1u);
    expectNoErrorLine(out);
    bool failureShown = false;
    for (long ms = kSocialMs; ms < kUntilMs; ms += kShotEveryMs)
        failureShown = failureShown || showsSyncFailure(shot(ms));
    EXPECT_TRUE(failureShown);
    EXPECT_FALSE(showsSyncFailure(shot(kUntilMs - kShotEveryMs))) << shot(kUntilMs - kShotEveryMs);
}

}  // namespace

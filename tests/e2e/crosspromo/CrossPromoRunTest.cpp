// Cross-promotion through the real soliva binary, headless in UTC, with every fake of tools/fake-services on a
// loopback kit server and the game pointed at them by the settings the tool writes. Three runs on one data folder:
//  1. healthy: signed in to game services at start, the social login and its sync popup, then options → MORE GAMES
//     slides the served widget in over its scrim and its hit area opens the landing page;
//  2. every fake stalled or answering garbage: MORE GAMES shows the cached widget and its hit area still opens the
//     landing page, the first stage is played to its end and its score stays in slot 0, and no frame waits on a stalled fake;
//  3. healthy again: signed in through the game-services button, a lower score played; the submission sends run 2's
//     score, slot 0 empties, and the mobile collector has every hit of run 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fake-services/FakeServices.hpp"
#include "platform/ext/analytics/HitOutbox.hpp"
#include "platform/time/Clock.hpp"
#include "support/DataFolder.hpp"
#include "support/ManualRuntime.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/CrossPromoHostFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::lines;
using e2e_test::missingInOrder;
using puzzle::data::SaveDataKeys;

struct At {
    int x;
    int y;
};

// The window is the 480 x 762 design canvas, one unit to a pixel.
constexpr At kIntroPrompt = {240, 600};
constexpr At kOptionsButton = {37, 725};
constexpr At kSocialButton = {385, 725};
constexpr At kGameServicesButton = {443, 725};
constexpr At kEggEntry = {240, 612};
/// The options popup (392 x 470, centred): MORE GAMES left on the first row.
constexpr At kMoreGames = {169, 428};
// The sample widget (600 x 800) at 0.72 on this stage, resting at (24, 93): its icon.
constexpr At kWidgetIcon = {240, 309};

constexpr long kIntroTapMs = 4500;
/// From MORE GAMES to the widget at rest: the scrim's 0.5 s, then the 1 s slide.
constexpr long kWidgetInMs = 1750;
constexpr long kShotEveryMs = 250;
constexpr long kMaxMs = 40000;  // 2400 frames
/// Each run is killed after this long, whatever it does.
constexpr int kRunTimeoutSeconds = 150;

std::string tap(long ms, At at) {
    return std::to_string(ms) + " down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n" +
           std::to_string(ms + 50) + " up " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

std::string back(long ms) {
    return std::to_string(ms) + " key back\n";
}

fs::path scriptPath(const std::string& name) {
    return fs::path(SOLIVA_SOURCE_DIR) / "tests/e2e/scripts" / name;
}

/// The drags of a recorded script, moved so that its first drag comes `firstAtMs`; `lastMs` gets the last line's
/// time and `score` the final score its comment names.
std::string shiftedDrags(const std::string& name, long firstAtMs, long& lastMs, long long& score) {
    std::string out;
    long shift = 0;
    bool first = true;
    score = -1;
    for (const std::string& line : lines(e2e_test::readFile(scriptPath(name)))) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            const auto at = line.find("final score ");
            if (at != std::string::npos && score < 0) score = std::stoll(line.substr(at + 12));
            continue;
        }
        const long ms = std::stol(line);
        if (first) {
            shift = firstAtMs - ms;
            first = false;
        }
        lastMs = ms + shift;
        out += std::to_string(lastMs) + line.substr(line.find(' ')) + "\n";
    }
    return out;
}

/// Garbage for every path: 200 with noise; stalls for the manifest, the game services and the mobile collector.
void serveGarbage(kit::KitServer& server, const std::string& collectPath) {
    std::string noise(2048, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    server.routePrefix("/", [noise](const kit::Recorded&) {
        return kit::Reply{.status = 200, .body = noise, .contentType = "application/octet-stream"};
    });
    server.plan(kit::CrossPromoHostFake::manifestPath(), kit::Fault::stall(std::chrono::milliseconds(4000)), 4);
    server.plan("/gameServices/", kit::Fault::stall(std::chrono::milliseconds(4000)), 4);
    // A hit sender takes any 200 as delivered: the collector only stalls, so run 2's hits wait in the outbox.
    server.plan(collectPath, kit::Fault::stall(std::chrono::milliseconds(4000)), 1000);
}

class CrossPromoRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(healthy_.ok());
        ASSERT_TRUE(broken_.ok());
        fakes_.mountOn(healthy_);
        serveGarbage(broken_, fakes_.mobileCollector().collectPath());
        // Wave 3's first player: the tutorial played, the first stage's lessons and unlock seen.
        e2e_test::DataFolder store(data());
        store.countPlayed("Tutorial", 0);
        store.markLessons();
        store.set(SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);
    }
    void TearDown() override {
        if (const char* keep = std::getenv("SOLIVA_E2E_KEEP")) {
            std::error_code ignored;
            fs::remove_all(fs::path(keep) / "crosspromo", ignored);
            fs::create_directories(fs::path(keep) / "crosspromo", ignored);
            fs::copy(dir_, fs::path(keep) / "crosspromo", fs::copy_options::recursive, ignored);
        }
        TempFolderTest::TearDown();
    }

    [[nodiscard]] fs::path data() const { return dir_ / "data"; }

    /// The tool's settings for the fakes at `server`, trusting its authority.
    fs::path settingsFor(const kit::KitServer& server, const std::string& name) const {
        nlohmann::ordered_json settings = fakes_.settings(server.origin());
        settings["network"] = {{"caFile", server.caFile().string()}, {"timeoutMs", "3000"}};
        // The tool's settings leave the mobile web analytics off (no property id): switch it on to count its hits.
        settings["analytics"]["appId"] = "0f8fad5b-d9cb-469f-a165-70867728950e";
        settings["analytics"]["hostId"] = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
        settings["analytics"]["trackingId"] = "UA-12345678-1";
        const fs::path file = dir_ / (name + "-settings.json");
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    e2e_test::RunResult run(const std::string& name, const kit::KitServer& server, const std::string& script,
                            long untilMs, const std::string& flags = {}) const {
        const fs::path shots = dir_ / name;
        fs::create_directories(shots);
        std::ofstream(dir_ / (name + "-input.txt")) << script;
        auto result = e2e_test::runSoliva(
            "--headless --seed 7 " + flags + " --frames " + std::to_string(std::min(untilMs, kMaxMs) * 60 / 1000) +
                " --settings '" + settingsFor(server, name).string() + "' --data-dir '" + data().string() +
                "' --input '" + (dir_ / (name + "-input.txt")).string() + "' --screenshot '" +
                (shots / "shot.png").string() + "' --screenshot-every " + std::to_string(kShotEveryMs),
            "TZ=UTC timeout " + std::to_string(kRunTimeoutSeconds));
        std::ofstream(dir_ / (name + "-log.txt")) << result.out;
        return result;
    }

    [[nodiscard]] fs::path shot(const std::string& name, long ms) const {
        std::string digits = std::to_string(ms / kShotEveryMs * kShotEveryMs);
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        return dir_ / name / ("shot-" + digits + ".png");
    }

    /// Keeps a screenshot beside the report.
    void keepShot(const fs::path& from, const std::string& as) const {
        std::error_code ignored;
        fs::copy_file(from, fs::path("/work/notes/reports") / as, fs::copy_options::overwrite_existing, ignored);
    }

    /// The hits waiting in the data folder's outbox, read without delivering any.
    [[nodiscard]] std::vector<platform::ext::analytics::MobileHit> waitingHits() const {
        using platform::ext::analytics::HitOutbox;
        testing_support::ManualRuntime manual;
        HitOutbox outbox(*manual.runtime, (data() / HitOutbox::kFileName).string(),
                         [](const std::vector<platform::ext::analytics::MobileHit>&, std::function<void(bool)>) {});
        return outbox.waiting();
    }

    [[nodiscard]] std::string landingUrl() const {
        return healthy_.origin() + std::string(kit::CrossPromoHostFake::kLandingPath);
    }

    platform::time::SystemClock clock_;
    fake_services::Fakes fakes_{clock_};
    kit::KitServer healthy_;
    kit::KitServer broken_;
};

/// The largest "score" number anywhere in a record, or -1.
long long largestScore(const nlohmann::ordered_json& record) {
    long long best = -1;
    if (record.is_object()) {
        for (const auto& [key, value] : record.items()) {
            if (key == "score" && value.is_number()) best = std::max(best, value.get<long long>());
            best = std::max(best, largestScore(value));
        }
    } else if (record.is_array()) {
        for (const auto& value : record) best = std::max(best, largestScore(value));
    }
    return best;
}

/// The N of "Headless: longest frame N ms", or -1.
long longestFrame(const std::vector<std::string>& out) {
    for (const std::string& line : out) {
        const auto at = line.find("Headless: longest frame ");
        if (at != std::string::npos) return std::stol(line.substr(at + 24));
    }
    return -1;
}

TEST_F(CrossPromoRun, TheServedWidgetThenTheCachedOneWhileEveryFakeFailsThenTheScoreAndHitsCatchUp) {
    // Run 1: the social login's sync popup has closed by 16 s; the options popup takes touches 1.2 s after its
    // button.
    constexpr long kOptions1Ms = 16000;
    constexpr long kMoreGames1Ms = kOptions1Ms + 1200;
    constexpr long kHitArea1Ms = kMoreGames1Ms + kWidgetInMs + 250;
    const std::string script1 = tap(kIntroTapMs, kIntroPrompt) + tap(7000, kSocialButton) +
                                tap(kOptions1Ms, kOptionsButton) + tap(kMoreGames1Ms, kMoreGames) +
                                tap(kHitArea1Ms, kWidgetIcon);
    const auto r1 = run("run1", healthy_, script1, kHitArea1Ms + 2000);
    const auto out1 = lines(r1.out);
    ASSERT_EQ(r1.exitCode, 0) << r1.out;
    EXPECT_EQ(count(out1, "Analytics: pageView pageGameServicesAuthorizationSuccess"), 1u) << r1.out;
    EXPECT_EQ(missingInOrder(out1, {"Flow: open LevelSelectPanel", "Flow: event fb_login_button_clicked",
                                    "Flow: open FacebookDataSyncPopup", "Flow: closed FacebookDataSyncPopup",
                                    "Analytics: pageView CrossPromoPopup_Opened", "Link: " + landingUrl()}),
              "")
        << r1.out;
    EXPECT_EQ(count(out1, "Link: "), 1u) << r1.out;
    e2e_test::expectNoErrorLine(out1);
    ASSERT_TRUE(fs::exists(shot("run1", kMoreGames1Ms + kWidgetInMs)));
    keepShot(shot("run1", kMoreGames1Ms + kWidgetInMs), "43d-run1-popup.png");
    keepShot(shot("run1", kMoreGames1Ms + 750), "43d-run1-sliding.png");
    EXPECT_TRUE(fs::exists(data() / "CachedXPromoFiles"));

    // Run 2: everything stalled or garbage. MORE GAMES shows the cached widget, whose hit area ends it at once
    // (the options popup stays under it: BACK closes it); the egg entry opens the first stage 1.25 s after its tap
    // and the board takes its first drag 4.45 s later.
    constexpr long kOptions2Ms = 6500;
    constexpr long kMoreGames2Ms = kOptions2Ms + 1200;
    constexpr long kHitArea2Ms = kMoreGames2Ms + kWidgetInMs + 50;
    constexpr long kBack2Ms = kHitArea2Ms + 300;
    constexpr long kEgg2Ms = kBack2Ms + 2000;  // level select takes touches again 2 s later
    long last2Ms = 0;
    long long score2 = 0;
    const std::string drags2 = shiftedDrags("stage0-seed7-low.txt", kEgg2Ms + 1250 + 4450, last2Ms, score2);
    ASSERT_GT(score2, 0);
    const std::string script2 = tap(kIntroTapMs, kIntroPrompt) + tap(kOptions2Ms, kOptionsButton) +
                                tap(kMoreGames2Ms, kMoreGames) + tap(kHitArea2Ms, kWidgetIcon) + back(kBack2Ms) +
                                tap(kEgg2Ms, kEggEntry) + drags2;
    const auto r2 = run("run2", broken_, script2, std::min(kMaxMs, last2Ms + 8000));
    const auto out2 = lines(r2.out);
    ASSERT_EQ(r2.exitCode, 0) << r2.out;
    EXPECT_EQ(missingInOrder(out2, {"Flow: open OptionsPopup", "Analytics: pageView CrossPromoPopup_Opened",
                                    "Game: opening Stage:0 with seed 7"}),
              "")
        << r2.out;
    EXPECT_EQ(count(out2, "Link: " + landingUrl()), 1u) << "the cached widget's landing page";
    ASSERT_TRUE(fs::exists(shot("run2", kMoreGames2Ms + kWidgetInMs - 250)));
    keepShot(shot("run2", kMoreGames2Ms + kWidgetInMs - 250), "43d-run2-popup.png");
    const long longest = longestFrame(out2);
    EXPECT_GE(longest, 0) << r2.out;
    // A frame that waited on a stalled fake would last the network time-out (3 s). How fast frames are is the
    // benchmark's to measure: a busy machine slows them without any fault.
    EXPECT_LT(longest, 1500) << r2.out;
    std::cout << "run 2: longest frame " << longest << " ms\n";
    {
        const auto player = e2e_test::DataFolder(data()).playerData();
        ASSERT_TRUE(player.is_object()) << player;
        EXPECT_EQ(player.value("shouldAutoLogInToGameServices", true), false) << "the failed sign-in cleared it";
        ASSERT_TRUE(player.contains("unsubmittedHighScores")) << player;
        EXPECT_EQ(player["unsubmittedHighScores"][0], std::to_string(score2)) << player;
    }
    const auto waiting = waitingHits();
    EXPECT_FALSE(waiting.empty());

    // Run 3: healthy again; the game-services button signs in, then a play that scores less than run 2's.
    constexpr long kSignInMs = 7000;
    constexpr long kBack3Ms = kSignInMs + 2000;  // the game-services popup opens once signed in
    constexpr long kEgg3Ms = kBack3Ms + 1000;
    long last3Ms = 0;
    long long score3 = 0;
    const std::string drags3 = shiftedDrags("stage0-seed7-lower.txt", kEgg3Ms + 1250 + 4450, last3Ms, score3);
    ASSERT_LT(score3, score2);
    const std::string script3 = tap(kIntroTapMs, kIntroPrompt) + tap(kSignInMs, kGameServicesButton) + back(kBack3Ms) +
                                tap(kEgg3Ms, kEggEntry) + drags3;
    const auto r3 = run("run3", healthy_, script3, std::min(kMaxMs, last3Ms + 8000));
    const auto out3 = lines(r3.out);
    ASSERT_EQ(r3.exitCode, 0) << r3.out;
    EXPECT_EQ(missingInOrder(out3, {"Analytics: pageView pageGameServicesAuthorizationSuccess",
                                    "Game: opening Stage:0 with seed 7", "Flow: open GameOverPopup"}),
              "")
        << r3.out;
    const auto record = fakes_.gameServicesRecord();
    const long long held = largestScore(record["state"]);
    EXPECT_EQ(held, score2) << record.dump(2);
    {
        const auto player = e2e_test::DataFolder(data()).playerData();
        ASSERT_TRUE(player.is_object()) << player;
        ASSERT_TRUE(player.contains("unsubmittedHighScores")) << player;
        EXPECT_EQ(player["unsubmittedHighScores"][0], "0") << player;
    }
    const auto ids = fakes_.mobileCollector().hitIds();
    const std::set<std::string> received(ids.begin(), ids.end());
    std::size_t missing = 0;
    for (const auto& hit : waiting) missing += received.contains(hit.id) ? 0 : 1;
    EXPECT_EQ(missing, 0u) << "of " << waiting.size() << " hits of run 2";
}

}  // namespace

// Ads through the real soliva binary, headless in UTC: with a publisher key and the ad stand-in at the kit's ad
// fake, the ad service is started once and the game panel preloads one interstitial; the ad-free player never
// has one filled for play. The split-test record is created on the first run and left as it is by the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/time/Clock.hpp"
#include "support/DataFolder.hpp"
#include "support/RunLog.hpp"
#include "support/SolivaRun.hpp"
#include "support/TempFolderTest.hpp"
#include "support/kit/AdMediationFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_test::count;
using e2e_test::expectNoErrorLine;
using e2e_test::lines;
using platform::ext::standin::AdMediationStandInService;

// A distinctive text, so that a search of the whole output for it cannot hit something else by
// chance.
constexpr const char* kPublisherKey = "e2e-dummy-publisher-key-5b1d";
constexpr const char* kDefaultRecord = R"({"currentVersion":-1,"currentGroupID":""})";

// Each run is a separate process that shares two things with the fixture: the data folder, where
// the split-test record lasts from run to run, and the kit server, whose fake records the requests
// it receives.
class AdsRun : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(server_.ok());
        fake_.mountOn(server_);
        e2e_test::DataFolder(dir_ / "data").markLessons();
    }

    fs::path writeSettings() {
        const nlohmann::json settings = {{"network", {{"caFile", server_.caFile().string()}, {"timeoutMs", "3000"}}},
                                         {"ads", {{"publisherKey", kPublisherKey}, {"standIn", server_.origin()}}}};
        const fs::path file = dir_ / "settings.json";
        std::ofstream(file) << settings.dump(2);
        return file;
    }

    e2e_test::RunResult run() {
        return e2e_test::runSoliva("--headless --settings '" + writeSettings().string() + "' --data-dir '" +
                                       (dir_ / "data").string() + "' --level Stage:0 --seed 7 --frames 240",
                                   "TZ=UTC");
    }

    std::string storedSplitTest() const {
        const auto stored = e2e_test::DataFolder(dir_ / "data").get("SplitTest");
        const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
        return text != nullptr ? *text : std::string("<none>");
    }

    kit::KitServer server_;
    platform::time::SystemClock clock_;
    // Built from clock_, which must therefore stay declared above it.
    kit::AdMediationFake fake_{clock_};
};

TEST_F(AdsRun, TheAdServiceStartsAndPreloadsOnceAndTheSplitTestRecordIsCreatedOnce) {
    const auto first = run();
    const auto out = lines(first.out);
    EXPECT_EQ(first.exitCode, 0) << first.out;
    expectNoErrorLine(out);
    EXPECT_EQ(count(out, "--- Heyzap initialize"), 1u) << first.out;
    EXPECT_EQ(count(out, "--- Heyzap preloadInterstitialAd"), 1u) << first.out;
    EXPECT_EQ(count(out, "AdPlacementFilled"), 0u) << first.out;
    EXPECT_EQ(first.out.find(kPublisherKey), std::string::npos) << "the key is in no log line";
    EXPECT_EQ(fake_.starts(), std::vector<int>{0});
    // The whole list is compared, so a second fetch would fail here as surely as a wrong one.
    EXPECT_EQ(fake_.fetches(), (std::vector<AdMediationStandInService::Request>{
                                   {std::string(AdMediationStandInService::INTERSTITIAL), "InterstitialAd"}}));
    EXPECT_TRUE(fake_.shows().empty());

    const std::string record = storedSplitTest();
    // Compared as parsed JSON, so key order and spacing do not matter; with exceptions off,
    // unreadable text gives a discarded value and a failed check, not a throw.
    EXPECT_EQ(nlohmann::json::parse(record, nullptr, false), nlohmann::json::parse(kDefaultRecord)) << record;

    const auto second = run();
    EXPECT_EQ(second.exitCode, 0) << second.out;
    expectNoErrorLine(lines(second.out));
    // Compared as text this time: a rewrite with equal content but other spacing would fail.
    EXPECT_EQ(storedSplitTest(), record) << "byte-identical after the second run";
}

}  // namespace

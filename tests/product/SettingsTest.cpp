// The settings file: what it may hold, and the files that stop the start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "product/Settings.hpp"

namespace {

using product::Settings;
using product::SettingsError;
using ::testing::HasSubstr;

TEST(SettingsFile, ReadsEveryKeyAndCountsEmptyTextsAsAbsent) {
    const Settings s = Settings::parse(R"({
        "socialNetwork": {"appId": "fb"}, "ads": {"publisherKey": "k"},
        "analytics": {"appId": "a", "hostId": "h", "serverUrl": "https://x", "trackingId": ""},
        "crossPromotion": {"host": "https://cdn"}, "platformService": {"signingSalt": "s"},
        "unknown": 5, "ads2": {"x": 1}
    })",
                                       "s.json");
    EXPECT_EQ(s.socialNetworkAppId, "fb");
    EXPECT_EQ(s.adsPublisherKey, "k");
    EXPECT_EQ(s.analyticsAppId, "a");
    EXPECT_EQ(s.analyticsHostId, "h");
    EXPECT_EQ(s.analyticsServerUrl, "https://x");
    EXPECT_FALSE(s.analyticsTrackingId.has_value());
    EXPECT_EQ(s.crossPromotionHost, "https://cdn");
    EXPECT_EQ(s.platformSigningSalt, "s");
    EXPECT_EQ(s.value("ads.publisherKey"), "k");
    EXPECT_FALSE(s.value("no.such").has_value());
    EXPECT_EQ(Settings::keys().size(), 8u);

    const Settings empty = Settings::parse("{}", "empty.json");
    for (const auto key : Settings::keys()) EXPECT_FALSE(empty.value(key).has_value()) << key;
}

TEST(SettingsFile, BadFilesNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"", "settings file bad.json is not valid JSON"},
             Case{"{\"ads\": {\"publisherKey\": \"k\"", "settings file bad.json is not valid JSON (at byte"},
             Case{R"({"ads": 1e99999, "x": 1})", "settings file bad.json is not valid JSON ("},
             Case{"[1, 2]", "settings file bad.json: the top level must be an object, not an array"},
             Case{R"({"ads": {"publisherKey": 42}})",
                  R"(settings file bad.json: "ads.publisherKey" must be a text, not a number)"},
             Case{R"({"analytics": {"trackingId": null}})", R"("analytics.trackingId" must be a text, not null)"},
             Case{R"({"crossPromotion": {"host": ["a"]}})", R"("crossPromotion.host" must be a text, not an array)"},
             Case{R"({"socialNetwork": "fb"})",
                  R"(settings file bad.json: "socialNetwork" must be an object, not a text)"},
             Case{R"({"platformService": {"signingSalt": true}})",
                  R"("platformService.signingSalt" must be a text, not a Boolean)"},
         }) {
        try {
            (void)Settings::parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(SettingsFile, LoadReadsARegularFileAndRefusesEveryOtherPath) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("soliva-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path good = dir / "good.json";
    std::ofstream(good) << R"({"ads": {"publisherKey": "k"}})";
    EXPECT_EQ(Settings::load(good.string()).adsPublisherKey, "k");

    const fs::path fifo = dir / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path huge = dir / "huge.json";
    std::ofstream(huge) << "{\"x\": \"" << std::string(Settings::kMaxFileBytes, 'x') << "\"}";
    struct Case {
        fs::path path;
        const char* reason;
    };
    for (const Case& c : {Case{dir / "none.json", "no such file"}, Case{dir, "a folder, not a file"},
                          Case{"/dev/zero", "not a regular file"}, Case{fifo, "not a regular file"},
                          Case{huge, "larger than 1048576 bytes"}}) {
        try {
            (void)Settings::load(c.path.string());
            ADD_FAILURE() << "read: " << c.path;
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr("settings file " + c.path.string() + " cannot be read: " + c.reason));
        }
    }
    fs::remove_all(dir);
}

}  // namespace

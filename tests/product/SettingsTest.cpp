// The settings file: what it may hold, and the files that stop the start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/trace/Trace.hpp"
#include "product/Settings.hpp"
#include "puzzle/constants/PlatformProperties.hpp"

namespace {

using product::Settings;
using product::SettingsError;
using ::testing::HasSubstr;

TEST(SettingsFile, ReadsEveryKeyAndCountsEmptyTextsAsAbsent) {
    // The last two sections are unknown, and one of them is not even an object. Neither may stop
    // the reading, so a file with additional content still loads.
    const Settings s = Settings::parse(R"({
        "socialNetwork": {"appId": "fb"}, "ads": {"publisherKey": "k"},
        "analytics": {"appId": "a", "hostId": "h", "serverUrl": "https://x", "trackingId": "",
                      "defaultServerUrl": "https://collector.test/"},
        "crossPromotion": {"host": "https://cdn"},
        "platformService": {"signingSalt": "s", "url": "https://platform.test", "defaultPingUrl": "https://p.test/ping",
                            "orvenaKey": "Other", "gameKey": "other"},
        "unknown": 5, "ads2": {"x": 1}
    })",
                                       "s.json");
    EXPECT_EQ(s.socialNetworkAppId, "fb");
    EXPECT_EQ(s.adsPublisherKey, "k");
    EXPECT_EQ(s.analyticsAppId, "a");
    EXPECT_EQ(s.analyticsHostId, "h");
    EXPECT_EQ(s.analyticsServerUrl, "https://x");
    EXPECT_EQ(s.analyticsDefaultServerUrl, "https://collector.test/");
    EXPECT_FALSE(s.analyticsTrackingId.has_value());
    EXPECT_EQ(s.crossPromotionHost, "https://cdn");
    EXPECT_EQ(s.platformSigningSalt, "s");
    EXPECT_EQ(s.platformServiceUrl, "https://platform.test");
    EXPECT_EQ(s.platformDefaultPingUrl, "https://p.test/ping");
    EXPECT_EQ(s.platformOrvenaKeyOrDefault(), "Other");
    EXPECT_EQ(s.platformGameKeyOrDefault(), "other");
    EXPECT_EQ(s.value("ads.publisherKey"), "k");
    // A name that is no key gives an empty result, not an exception.
    EXPECT_FALSE(s.value("no.such").has_value());
    // Adding a setting means raising this number. The absent settings test of the product
    // configuration walks the same list.
    EXPECT_EQ(Settings::keys().size(), 35u);

    const Settings empty = Settings::parse("{}", "empty.json");
    for (const auto key : Settings::keys()) EXPECT_FALSE(empty.value(key).has_value()) << key;
    // Absent or empty platform keys take the product's own.
    EXPECT_EQ(empty.platformOrvenaKeyOrDefault(), "Soliva");
    EXPECT_EQ(empty.platformGameKeyOrDefault(), "soliva");
    const Settings blank = Settings::parse(R"({"platformService": {"orvenaKey": "", "gameKey": ""}})", "b.json");
    EXPECT_EQ(blank.platformOrvenaKeyOrDefault(), "Soliva");
    EXPECT_EQ(blank.platformGameKeyOrDefault(), "soliva");
}

TEST(SettingsFile, BadFilesNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is only a part of the error text, so some rows leave out the file name. The
    // number 1e99999 is well-formed JSON but too large for a double; the parser refuses it, and it
    // has to be reported like a syntax error.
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
             Case{R"({"platformService": {"url": "http://platform.example.com"}})",
                  R"(settings file bad.json: "platformService.url" must be an https address)"},
             Case{R"({"platformService": {"url": "platform.example.com"}})",
                  R"("platformService.url" must be an https address)"},
             Case{R"({"platformService": {"defaultPingUrl": "ftp://p.example.com/ping"}})",
                  R"("platformService.defaultPingUrl" must be an https address)"},
             Case{R"({"analytics": {"defaultServerUrl": "http://collector.example.com/"}})",
                  R"(settings file bad.json: "analytics.defaultServerUrl" must be an https address)"},
             Case{R"({"analytics": {"defaultServerUrl": "collector.example.com/"}})",
                  R"("analytics.defaultServerUrl" must be an https address)"},
             Case{R"({"platformService": {"orvenaKey": 7}})",
                  R"("platformService.orvenaKey" must be a text, not a number)"},
             Case{R"({"platformService": {"gameKey": ["soliva"]}})",
                  R"("platformService.gameKey" must be a text, not an array)"},
         }) {
        try {
            (void)Settings::parse(c.text, "bad.json");
            // Reached only if parse() did not throw. Without this line an accepted bad file would
            // pass unnoticed, because the check sits in the handler.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SettingsError& e) {
            // Only SettingsError is caught, so a parser exception that got out of parse()
            // unconverted would fail the test.
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

TEST(SettingsFile, LoadReadsARegularFileAndRefusesEveryOtherPath) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("soliva-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path good = dir / "good.json";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before load() opens it.
    std::ofstream(good) << R"({"ads": {"publisherKey": "k"}})";
    EXPECT_EQ(Settings::load(good.string()).adsPublisherKey, "k");

    const fs::path fifo = dir / "fifo.json";
    // Opening a FIFO for reading normally waits for a writer, and there is none here. If load()
    // opened it like an ordinary file, the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path huge = dir / "huge.json";
    // The text value alone is as long as the limit, and the JSON around it adds nine bytes: seven
    // before and two after. The file is therefore just over the limit while its content is still
    // well formed.
    std::ofstream(huge) << "{\"x\": \"" << std::string(Settings::kMaxFileBytes, 'x') << "\"}";
    struct Case {
        fs::path path;
        const char* reason;
    };
    // /dev/zero never comes to an end, so it has to be refused for its kind; reading it up to the
    // end would not return.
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

TEST(SettingsFile, LinksAreHttpsOnlyAndFeedThePlatformProperties) {
    using puzzle::constants::PlatformProperties;
    struct Case {
        const char* given;
        bool kept;
    };
    // The scheme is matched without regard to case, a host must follow it, and spaces and control
    // characters are refused. A refused link is dropped with a logged line and the rest of the
    // file still counts, unlike platformService.url, where a bad address throws.
    const std::vector<Case> cases = {
        {"https://store.example.com/app?id=x", true},
        {"HTTPS://store.example.com/app", true},
        {"http://store.example.com/app", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://store.example.com/a b", false},
        {"https://store.example.com/\nx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string link = c.given;
        // Built as a JSON value and then dumped, so that the line break in the last row is
        // escaped. Pasted raw into the text, it would make the file invalid JSON before the link
        // was ever looked at.
        nlohmann::json file = {
            {"links", {{"gameStorePage", link}, {"companyStorePage", link}, {"feedbackPage", link}}}};
        std::vector<std::string> lines;
        // The new sink refers to lines, which ends with this round of the loop, so the previous
        // sink is kept and put back right after parsing.
        auto previous = platform::trace::Trace::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
        const Settings s = Settings::parse(file.dump(), "s.json");
        platform::trace::Trace::setSink(std::move(previous));
        EXPECT_EQ(s.gameStorePage.has_value(), c.kept);
        EXPECT_EQ(s.companyStorePage.has_value(), c.kept);
        EXPECT_EQ(s.feedbackPage.has_value(), c.kept);
        // The same address is given to three link keys, hence three lines when it is refused.
        EXPECT_EQ(lines.size(), c.kept ? 0u : 3u) << "one line for each refused link";
        for (const auto& line : lines) EXPECT_EQ(line.find(link), std::string::npos) << "the value is not logged";
        if (!c.kept) {
            // companyStorePage comes first although it is written second above: nlohmann::json
            // keeps object keys sorted, so the dumped file has it in front.
            EXPECT_THAT(lines.front(), HasSubstr("links.companyStorePage is not an https address"));
        }
    }

    // Applied: the set links replace the built-in ones, the absent ones keep theirs.
    const Settings some = Settings::parse(R"({"links": {"gameStorePage": "https://a.example.com/g",
                                                        "feedbackPage": "https://a.example.com/f"}})",
                                          "s.json");
    // parse() only fills the Settings object. This call copies the links into the static
    // PlatformProperties, which the following lines read.
    some.applyLinks();
    // This address has no query yet, so the language is added with "?". The built-in address
    // further down is continued with "&".
    EXPECT_EQ(PlatformProperties::getGameStoreLink("de", "DE"), "https://a.example.com/g?hl=de");
    EXPECT_EQ(PlatformProperties::GameFeedbackLink(), "https://a.example.com/f");
    EXPECT_EQ(PlatformProperties::COMPANY_STORE_URL, PlatformProperties::DEFAULT_COMPANY_STORE_URL);
    // The properties are static and an absent link leaves them alone, so applying an empty file
    // would not undo the links set above. They are put back by hand for the checks below and for
    // later tests.
    PlatformProperties::GAME_STORE_URL = std::string(PlatformProperties::DEFAULT_GAME_STORE_URL);
    PlatformProperties::FEEDBACK_URL.clear();

    Settings::parse("{}", "empty.json").applyLinks();
    EXPECT_EQ(PlatformProperties::getGameStoreLink("en"),
              std::string(PlatformProperties::DEFAULT_GAME_STORE_URL) + "&hl=en");
    EXPECT_EQ(PlatformProperties::GameFeedbackLink(), "");
}

TEST(SettingsFile, TheSampleFileNamesEveryLinkAndLoadAppliesThem) {
    // Unlike the test above, nothing is applied by hand here: load() itself has to bring the links
    // and leaderboard ids into the static properties.
    const Settings s = Settings::load(std::string(SOLIVA_SOURCE_DIR) + "/docs/settings.sample.json");
    EXPECT_TRUE(s.gameStorePage && s.companyStorePage && s.feedbackPage);
    EXPECT_EQ(puzzle::constants::PlatformProperties::FEEDBACK_URL, *s.feedbackPage);
    EXPECT_EQ(puzzle::constants::PlatformProperties::LEADERBOARD_EGG, *s.leaderboardEgg);
    // Clean-up for later tests, in two ways because the two groups differ. An absent link keeps
    // the old value, so the feedback page is cleared directly; an absent leaderboard id becomes
    // empty, so applying empty settings is enough.
    puzzle::constants::PlatformProperties::FEEDBACK_URL.clear();
    Settings{}.applyLeaderboards();
}

TEST(SettingsFile, TheTimeOutIsAWholeNumberOfMillisecondsInRange) {
    // The connect limit is the total, but at most 10000: 300 gives 300 and 300, while 10001 gives
    // 10001 and 10000. The text must consist of digits alone, so a sign, a fraction, an exponent,
    // a leading space or a unit is refused, even where the number meant, as in 3e2, would be in
    // range.
    const struct {
        const char* value;
        long total;  // 0: refused
        long connect;
    } cases[] = {
        {"100", 100, 100},       {"300", 300, 300},
        {"10000", 10000, 10000}, {"10001", 10001, 10000},
        {"60000", 60000, 10000}, {"99", 0, 0},
        {"60001", 0, 0},         {"0", 0, 0},
        {"-300", 0, 0},          {"300.5", 0, 0},
        {"3e2", 0, 0},           {" 300", 0, 0},
        {"300ms", 0, 0},         {"99999999999999", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string(R"({"network": {"timeoutMs": ")") + c.value + "\"}}";
        // A total of 0 can serve as the mark for refusal because no accepted value is below 100.
        if (c.total == 0) {
            try {
                (void)Settings::parse(text, "t.json");
                ADD_FAILURE() << "accepted";
            } catch (const SettingsError& e) {
                EXPECT_THAT(e.what(), HasSubstr(R"(settings file t.json: "network.timeoutMs" must be a whole number)"));
                // The message has to name both ends of the range, so that whoever edits the file
                // can correct it.
                EXPECT_THAT(e.what(), HasSubstr("from 100 to 60000"));
            }
            continue;
        }
        const auto limits = Settings::parse(text, "t.json").httpLimits();
        EXPECT_EQ(limits.totalTimeoutMs, c.total);
        EXPECT_EQ(limits.connectTimeoutMs, c.connect);
    }
    // A number rather than a text is a wrong type like any other key's.
    EXPECT_THROW((void)Settings::parse(R"({"network": {"timeoutMs": 300}})", "t.json"), SettingsError);
    // Absent: the built-in limits.
    const auto built = Settings::parse("{}", "t.json").httpLimits();
    // Compared with a default HttpLimits instead of fixed numbers, so changing the built-in limits
    // needs no change here.
    EXPECT_EQ(built.totalTimeoutMs, platform::net::HttpLimits{}.totalTimeoutMs);
    EXPECT_EQ(built.connectTimeoutMs, platform::net::HttpLimits{}.connectTimeoutMs);
}

TEST(SettingsFile, AStandInIsLocalOrAnHttpsAddress) {
    // The word "local" must be spelled exactly so, while the scheme of an address may be in
    // capitals. An address also needs a host, and a space in it is refused.
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {
        {"local", true},          {"https://127.0.0.1:4443", true}, {"HTTPS://fake.example.com/base", true},
        {"Local", false},         {"http://127.0.0.1:4443", false}, {"https://", false},
        {"file:///tmp/x", false}, {"https://a b", false},           {"remote", false},
    };
    const std::pair<const char*, const char*> keys[] = {{"localNotifications", "standIn"},
                                                        {"pushNotifications", "standIn"},
                                                        {"gameServices", "standIn"},
                                                        {"ads", "standIn"},
                                                        {"analytics", "mobileStandIn"}};
    for (const auto& [section, name] : keys) {
        const std::string key = std::string(section) + "." + name;
        for (const auto& c : cases) {
            SCOPED_TRACE(key + " " + c.value);
            const std::string text = std::string(R"({")") + section + R"(": {")" + name + R"(": ")" + c.value + "\"}}";
            if (c.accepted) {
                const Settings s = Settings::parse(text, "s.json");
                // The value is kept as written: HTTPS in capitals is accepted and not changed to
                // small letters.
                EXPECT_EQ(s.value(key), c.value);
                continue;
            }
            try {
                (void)Settings::parse(text, "s.json");
                ADD_FAILURE() << "accepted";
            } catch (const SettingsError& e) {
                EXPECT_THAT(e.what(), HasSubstr("\"" + key + "\" must be \"local\" or an https address"));
                // The refused value must not be repeated in the message. The search is
                // case-sensitive, so the row "Local" is not confused with the "local" that the
                // message itself contains.
                EXPECT_THAT(e.what(), ::testing::Not(HasSubstr(c.value)));
            }
        }
    }
    const Settings push = Settings::parse(
        R"({"pushNotifications": {"appId": "guid", "projectNumber": "123456789012", "standIn": "local"}})", "p.json");
    EXPECT_EQ(push.pushNotificationsAppId, "guid");
    // Consists of digits but is a text in the file, like the other settings; a bare number would
    // be refused as a wrong type.
    EXPECT_EQ(push.pushNotificationsProjectNumber, "123456789012");
    EXPECT_EQ(push.pushNotificationsStandIn, "local");
}

TEST(SettingsFile, TheSocialNetworkStandInAndGraphAreHttpsOnly) {
    // A value can end in three ways: kept, dropped with a logged line, or stopping the start with
    // an exception. Only "local" for standIn takes the middle way. The same word for graphUrl is
    // an error like any other bad address.
    const struct {
        const char* key;
        const char* value;
        bool kept;
        bool refusedWithALine;  // else a value not kept stops the start-up
    } cases[] = {
        {"standIn", "https://127.0.0.1:4431", true, false},
        {"standIn", "local", false, true},
        {"standIn", "http://127.0.0.1:4431", false, false},
        {"standIn", "Local", false, false},
        {"standIn", "https://a b", false, false},
        {"graphUrl", "https://graph.example.com", true, false},
        {"graphUrl", "http://graph.example.com", false, false},
        {"graphUrl", "local", false, false},
        {"openGraphNamespace", "soliva-game", true, false},
        {"standInAnswer", "cancel", true, false},
        {"standInAnswer", "no", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // Each innermost pair starts with a text, so nlohmann::json builds objects from these
        // lists, and c.key becomes the name of a member beside appId.
        const nlohmann::json file = {{"socialNetwork", {{"appId", "fb"}, {c.key, c.value}}}};
        std::vector<std::string> lines;
        auto previous = platform::trace::Trace::setSink([&lines](std::string_view line) { lines.emplace_back(line); });
        try {
            const Settings s = Settings::parse(file.dump(), "s.json");
            // Put back before any check, because ASSERT_EQ leaves the test at once when it fails
            // and the sink refers to the local lines. The handler does the same for the path on
            // which parse() throws.
            platform::trace::Trace::setSink(std::move(previous));
            EXPECT_TRUE(c.kept || c.refusedWithALine) << "accepted";
            EXPECT_EQ(s.value(std::string("socialNetwork.") + c.key).has_value(), c.kept);
            EXPECT_EQ(s.socialNetworkAppId, "fb");
            ASSERT_EQ(lines.size(), c.refusedWithALine ? 1u : 0u);
            if (c.refusedWithALine) {
                EXPECT_THAT(lines.front(), HasSubstr("socialNetwork.standIn \"local\" is refused"));
            }
        } catch (const SettingsError& e) {
            platform::trace::Trace::setSink(std::move(previous));
            // Only rows with both flags false may end up here; an exception for any other row is a
            // failure.
            EXPECT_FALSE(c.kept || c.refusedWithALine) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(std::string("\"socialNetwork.") + c.key + "\" must be"));
        }
    }
}

TEST(SettingsFile, GameServicesAnswerAndBoardsReachThePlatformProperties) {
    using puzzle::constants::PlatformProperties;
    for (const char* answer : {"accept", "cancel"}) {
        const auto text = std::string(R"({"gameServices": {"standInAnswer": ")") + answer + "\"}}";
        EXPECT_EQ(Settings::parse(text, "g.json").gameServicesStandInAnswer, answer);
    }
    // The answer is compared exactly: a capital letter counts as different, and the trailing space
    // in "cancel " is not trimmed.
    for (const char* answer : {"Accept", "yes", "cancel "}) {
        const auto text = std::string(R"({"gameServices": {"standInAnswer": ")") + answer + "\"}}";
        try {
            (void)Settings::parse(text, "g.json");
            ADD_FAILURE() << answer << " accepted";
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr("\"gameServices.standInAnswer\" must be \"accept\" or \"cancel\""));
        }
    }

    const Settings boards = Settings::parse(R"({"gameServices": {"standIn": "local", "leaderboardEgg": "e",
        "leaderboardCaterpillar": "c", "leaderboardChrysalis": "h", "leaderboardSoliva": "s",
        "leaderboardCombined": "all"}})",
                                            "g.json");
    boards.applyLeaderboards();
    // Five ids serve six positions: 4 and 5 both give the combined board.
    const std::vector<std::string> expected = {"e", "c", "h", "s", "all", "all"};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(PlatformProperties::getLeaderboardName(index), expected[static_cast<std::size_t>(index)]) << index;
    // Absent ids are "" again, not the last file's.
    Settings::parse(R"({"gameServices": {"leaderboardEgg": "e2"}})", "g.json").applyLeaderboards();
    // The second file names one board only. The combined one goes from "all" back to empty, where
    // a link would have kept its old value.
    EXPECT_EQ(PlatformProperties::LEADERBOARD_EGG, "e2");
    EXPECT_EQ(PlatformProperties::LEADERBOARD_COMBINED, "");
    // Checks the empty file and at the same time leaves the static ids empty for later tests.
    Settings::parse("{}", "g.json").applyLeaderboards();
    EXPECT_EQ(PlatformProperties::LEADERBOARD_EGG, "");
}

namespace authorities {

/// A fresh self-signed authority's certificate as PEM.
std::string authorityPem() {
    // The certificate is made anew at each call, so no stored one can run out. Key, certificate
    // and output buffer are held by unique_ptr with OpenSSL's own free functions, so they are
    // released in whatever way the function ends.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    // X.509 versions are counted from zero, so 2 means version 3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    // Seconds from now: the certificate is valid for one hour, starting at the moment it is made.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    // The certificate takes its own reference to the key, so the unique_ptr above still has to
    // free its own.
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Settings Test Authority"), -1, -1, 0);
    // Issuer and subject are the same, which makes the certificate self-issued. The name is
    // copied, so this has to come after the entry was added to the subject.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    // Signing comes last because the signature covers the fields set above; a change after it
    // would no longer match.
    X509_sign(cert.get(), key.get(), EVP_sha256());
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(out.get(), cert.get());
    char* data = nullptr;
    // Yields a pointer into the buffer owned by out, not a copy. The returned string copies the
    // bytes before out is released.
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

TEST(SettingsFile, TheAuthorityFileIsReadWholeOrRefusedNamingIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("soliva-ca-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Returns the full path, so that a file can be written right inside the table of cases. Binary
    // mode keeps the bytes exactly as given for the comparison.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string one = authorityPem();
    // Two different authorities in one file, since the second call makes its own key. Both must
    // come back, not only the first.
    const std::string two = one + authorityPem();
    EXPECT_EQ(Settings::loadAuthorities(write("one.pem", one)), one);
    EXPECT_EQ(Settings::loadAuthorities(write("two.pem", two)), two);

    std::string broken = one;
    // "!" does not occur in base64, and the middle of the text lies in the encoded body. The BEGIN
    // line stays whole, so the file counts as holding a certificate that cannot be read, not as
    // holding none.
    broken[broken.size() / 2] = '!';
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {(dir / "none.pem").string(), "cannot be read"},
        {dir.string(), "cannot be read"},
        {write("empty.pem", ""), "holds no PEM certificate"},
        {write("text.pem", "just some words\n"), "holds no PEM certificate"},
        {write("broken.pem", broken), "a certificate that cannot be read"},
        {write("big.pem", std::string(Settings::kMaxFileBytes + 1, 'a')), "cannot be read"},
    };
    for (const Case& c : cases) {
        try {
            (void)Settings::loadAuthorities(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const SettingsError& e) {
            // The message must give both the setting's name and the path, so that the wrong entry
            // in the settings file can be found.
            EXPECT_THAT(e.what(), HasSubstr("network.caFile " + c.path)) << c.path;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.path;
        }
    }
    // parse() hands the path on as plain text; the content of such a file is the business of
    // loadAuthorities().
    const Settings s = Settings::parse(R"({"network": {"caFile": "/etc/test-ca.pem"}})", "n.json");
    EXPECT_EQ(s.networkCaFile, "/etc/test-ca.pem");
    std::filesystem::remove_all(dir);
}

}  // namespace authorities
}  // namespace

// The fakes of tools/fake-services: the game-services fake's settings, a planned fault on one op and the record the
// tool writes out (refused requests included), heard through the game's own stand-in over https.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake-services/FakeServices.hpp"
#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/ext/standin/StandInGameServicesExtension.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "services/crosspromo/manifest/CrossPromoManifest.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using platform::ext::IGameServicesExtension;
using platform::ext::standin::StandInGameServicesExtension;
using platform::ext::standin::StandInOverlay;

/// The tool's fakes mounted on one loopback kit server.
class FakeServices : public ::testing::Test {
protected:
    // The fakes can only be mounted on a server that came up. A fatal failure in SetUp makes
    // GoogleTest skip the test body, so the tests use the server and its routes without checking
    // again.
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        fakes.mountOn(server);
    }

    kit::KitServer server;
    // Must be declared before the fakes, which are built from it. This is real time, while the
    // game runtimes below run on a ManualClock that moves only when a test advances it.
    const platform::time::SystemClock wall;
    fake_services::Fakes fakes{wall};
};

TEST_F(FakeServices, AScoreRouteFaultedOnceIsRecordedRefusedThenTheScoreIsHeldOnce) {
    // A fault is accepted only for a path that names a served op: an unknown service is refused,
    // and so is a real service with one segment too many.
    EXPECT_FALSE(fakes.planFault(server, "/nothing/here", 503, 1));
    EXPECT_FALSE(fakes.planFault(server, "/gameServices/a/b", 503, 1));
    ASSERT_TRUE(fakes.planFault(server, "/gameServices/submitScore", 503, 1));
    // Hands each request the server records to the fakes. The record checked below needs this for
    // the refused score, whose 503 comes from the planned fault and not from the service.
    server.setListener([&](const kit::Recorded& r) { fakes.heard(r); });
    std::vector<Json> written;
    fakes.onGameServicesChange([&](const Json& record) { written.push_back(record); });

    const Json settings = fakes.settings(server.origin())["gameServices"];
    EXPECT_EQ(settings["standIn"], server.origin());
    // The id comes from the settings rather than being spelled out here, so the score is sent to
    // the leaderboard the fake itself announces.
    const std::string egg = settings["leaderboardEgg"].get<std::string>();
    EXPECT_FALSE(egg.empty());

    platform::runtime::Runtime::Services services;
    auto clock = std::make_unique<platform::time::ManualClock>();
    // The runtime takes over the clock, so a plain pointer is kept to move time by hand. Moving
    // the unique_ptr leaves the clock where it is; the pointer is good for as long as the runtime
    // lives.
    auto* manual = clock.get();
    services.clock = std::move(clock);
    // The server's certificate is signed by the kit's own authority, so the transport must be
    // given that authority's PEM for https to succeed. The 3000 ms limits lie under the 4 s waits
    // below, so a stuck request ends as a failure while the test is still waiting for it.
    services.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = 3000, .totalTimeoutMs = 3000}, server.authorityPem());
    platform::runtime::Runtime runtime(std::move(services));
    std::vector<std::string> results;
    {
        // Lives in an inner block so that it is gone before the results are compared and before
        // the runtime it refers to is destroyed.
        StandInGameServicesExtension ext(runtime, server.origin(), {});
        // Listens for every result type, not just the expected four, so a stray event would show
        // up in the comparison of the whole list.
        for (const auto type : IGameServicesExtension::kResultTypes)
            ext.addEventListener(type, [&](platform::events::Event& e) { results.push_back(e.type()); });
        // One game frame: 16 ms on the manual clock, then a pump. The deadline of the waits runs
        // on the steady clock instead, so game time and waiting time are independent.
        const auto frame = [&] {
            manual->advance(16);
            runtime.pumpFrame();
        };
        // The count is of all results so far, which is why the calls below go 1, 2, 3, 4. Running
        // out of time does not fail here; the list is then too short and the comparison after the
        // block reports it.
        const auto waitFor = [&](std::size_t count) {
            server.waitFor([&] { return results.size() >= count; }, std::chrono::steady_clock::now() + 4s, frame);
        };
        ext.signIn();
        // The overlay is already up when signIn() returns, so it can be pressed without running a
        // frame first.
        ext.overlays().back()->press(StandInOverlay::ACCEPT);
        waitFor(1);
        ext.submitScore(egg, 4200);
        // The failure must be in before the same score is sent again: the fault is good for one
        // request, and this wait makes sure the first submission is the one that spends it.
        waitFor(2);
        ext.submitScore(egg, 4200);
        waitFor(3);
        ext.incrementAchievement("playEggHundredTimes", 1);
        waitFor(4);
    }
    EXPECT_EQ(results, (std::vector<std::string>{std::string(IGameServicesExtension::SIGN_IN_SUCCEEDED),
                                                 std::string(IGameServicesExtension::SCORE_SUBMISSION_FAILED),
                                                 std::string(IGameServicesExtension::SCORE_SUBMITTED),
                                                 std::string(IGameServicesExtension::INCREMENT_SUCCEEDED)}));

    const Json record = fakes.gameServicesRecord();
    std::vector<int> scoreStatuses;
    // Sign-in and achievement requests are in the same list, so the score submissions are picked
    // out by op. Their statuses in order are 503 for the faulted one and 200 for the repeat.
    for (const auto& r : record["requests"])
        if (r["op"] == "submitScore") {
            EXPECT_EQ(r["fields"]["leaderboardId"], egg);
            scoreStatuses.push_back(r["status"].get<int>());
        }
    EXPECT_EQ(scoreStatuses, (std::vector<int>{503, 200}));
    // Index 0 is the sign-in request; index 1 is the first score, the one the fault answered.
    EXPECT_EQ(record["requests"][1]["fault"], "status 503");
    EXPECT_EQ(record["state"]["scores"][egg]["score"], 4200);
    // Two submissions were sent but only the second reached the service, so one leaderboard holds
    // one score.
    EXPECT_EQ(record["state"]["scores"].size(), 1u);
    EXPECT_EQ(record["state"]["achievements"][0]["currentSteps"], 1);
    ASSERT_FALSE(written.empty());
    // The change callback must have run after the last request, with the record complete by then.
    EXPECT_EQ(written.back(), record) << "the tool's file follows every request";
    // The record ends up in a file, so the authorization values of the requests must not be copied
    // into it.
    EXPECT_EQ(record.dump().find("Bearer"), std::string::npos);
}

TEST_F(FakeServices, TheMobileCollectorTakesHitsOnceItsFaultIsSpentAndTellsEachWithItsId) {
    ASSERT_TRUE(fakes.planFault(server, "/mobileAnalytics/collect", 503, 1));
    EXPECT_FALSE(fakes.planFault(server, "/mobileAnalytics/collect/x", 503, 1));
    std::vector<std::string> told;
    // Collects the ids in the order the collector reports them; a hit reported twice would appear
    // twice and break the comparison at the end.
    fakes.mobileCollector().onHits([&](const std::vector<platform::ext::analytics::MobileHit>& hits) {
        for (const auto& hit : hits) told.push_back(hit.id);
    });
    const Json settings = fakes.settings(server.origin())["analytics"];
    ASSERT_EQ(settings["mobileStandIn"], server.origin());

    platform::runtime::Runtime::Services services;
    auto clock = std::make_unique<platform::time::ManualClock>();
    auto* manual = clock.get();
    services.clock = std::move(clock);
    services.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = 3000, .totalTimeoutMs = 3000}, server.authorityPem());
    platform::runtime::Runtime runtime(std::move(services));
    platform::ext::analytics::StandInMobileAnalyticsExtension analytics(
        runtime, settings["mobileStandIn"].get<std::string>(), "");
    analytics.tracker("UA-1")->screenView("GamePanel");
    // Read before any frame is pumped, while the hit is still waiting, so its id can be compared
    // with what arrives later.
    const auto ids = analytics.outbox().waiting();
    ASSERT_EQ(ids.size(), 1u);
    const auto frame = [&] {
        manual->advance(16);
        runtime.pumpFrame();
    };
    // A back-off above zero is the sign that the first delivery was refused. Nothing may have been
    // told by then, since the fault answered in place of the collector.
    server.waitFor([&] { return analytics.outbox().backOffMs() > 0; }, std::chrono::steady_clock::now() + 4s, frame);
    EXPECT_TRUE(told.empty());
    // Jumps over the first back-off in one step instead of 16 ms a frame; the frames that follow
    // can then retry the delivery.
    manual->advance(platform::ext::analytics::HitOutbox::kFirstBackOffMs);
    server.waitFor([&] { return analytics.outbox().waitingCount() == 0; }, std::chrono::steady_clock::now() + 4s,
                   frame);
    // One entry with the id from before the refusal: the retry sends the same hit, not a new one.
    EXPECT_EQ(told, std::vector<std::string>{ids[0].id});
    EXPECT_EQ(fakes.mobileCollector().hitIds(), told);
}

TEST_F(FakeServices, TheAdFakeRecordsStartsFetchesAndShowsAndAFaultedFetchReadsAsUnavailable) {
    ASSERT_TRUE(fakes.planFault(server, "/adMediation/fetch", 503, 1));
    const Json settings = fakes.settings(server.origin())["ads"];
    ASSERT_EQ(settings["standIn"], server.origin());
    ASSERT_TRUE(settings["publisherKey"].is_string());

    platform::runtime::Runtime::Services services;
    auto clock = std::make_unique<platform::time::ManualClock>();
    auto* manual = clock.get();
    services.clock = std::move(clock);
    services.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = 3000, .totalTimeoutMs = 3000}, server.authorityPem());
    platform::runtime::Runtime runtime(std::move(services));
    runtime.stage().setSize(480, 762);
    std::vector<std::string> heard;
    {
        platform::ext::standin::StandInAdMediationExtension ads(runtime, server.origin());
        for (const auto type : platform::ext::ads::IAdChannel::kNotifications)
            ads.interstitial().addEventListener(type, [&](platform::events::Event& e) { heard.push_back(e.type()); });
        const auto frame = [&] {
            manual->advance(16);
            runtime.pumpFrame();
        };
        const auto waitFor = [&](std::size_t count) {
            server.waitFor([&] { return heard.size() >= count; }, std::chrono::steady_clock::now() + 4s, frame);
        };
        ads.start(settings["publisherKey"].get<std::string>(), 1);
        ads.interstitial().fetch("InterstitialAd");
        waitFor(1);
        EXPECT_EQ(heard, std::vector<std::string>{"fetchFailed"});
        EXPECT_FALSE(ads.interstitial().isAvailable("InterstitialAd"));
        ads.interstitial().fetch("InterstitialAd");
        // The successful fetch raises two events, onLoaded and isAvailable, so the total goes from
        // 1 to 3.
        waitFor(3);
        EXPECT_TRUE(ads.interstitial().isAvailable("InterstitialAd"));
        ads.interstitial().show("InterstitialAd");
        waitFor(4);
        // The didShow event does not prove that the server has heard of the show. This waits for
        // the fake itself, with the extension still alive and frames still running, so the record
        // read below has it.
        server.waitFor([&] { return !fakes.adMediation().shows().empty(); }, std::chrono::steady_clock::now() + 4s,
                       frame);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"fetchFailed", "onLoaded", "isAvailable", "didShow"}));
    const Json record = fakes.adMediationRecord();
    // One entry, equal to the second argument of start(); the publisher key is not in this list.
    EXPECT_EQ(record["starts"], Json::array({1}));
    // The faulted fetch never reached the service.
    EXPECT_EQ(record["fetches"], Json::parse(R"([{"adType":"interstitial","tag":"InterstitialAd"}])"));
    EXPECT_EQ(record["shows"], Json::parse(R"([{"adType":"interstitial","tag":"InterstitialAd"}])"));
}

// The cross-promotion host: the manifest at the configured path names the sample widget on the same origin, and
// every file it names is served as drawn; a planned fault answers once, then the manifest again.
TEST_F(FakeServices, TheCrossPromotionHostServesTheSampleWidgetItsManifestNames) {
    const std::string host = fakes.settings(server.origin())["crossPromotion"]["host"].get<std::string>();
    ASSERT_EQ(host, server.origin());

    platform::net::CurlHttpTransport http(platform::net::HttpLimits{.connectTimeoutMs = 3000, .totalTimeoutMs = 3000},
                                          server.authorityPem());
    // Sends one request and pumps the transport by hand until the reply arrives, as there is no
    // runtime here to do it. After 4 s without a reply it returns a default response, which the
    // status checks then judge.
    const auto get = [&](const std::string& url) {
        std::optional<platform::net::HttpResponse> reply;
        http.send({.url = url}, [&](const platform::net::HttpResponse& r) { reply = r; });
        server.waitFor([&] { return reply.has_value(); }, std::chrono::steady_clock::now() + 4s, [&] { http.pump(); });
        return reply.value_or(platform::net::HttpResponse{});
    };
    // Written out in full, while the fault is planned through manifestPath(). The 503 below
    // therefore also shows that both name the same path.
    const std::string manifestUrl = host + "/assets/playshed/orvena/heap/vel_xpromo_android_config.xml";
    ASSERT_TRUE(fakes.planFault(server, kit::CrossPromoHostFake::manifestPath(), 503, 1));
    EXPECT_EQ(get(manifestUrl).status, 503);
    const auto reply = get(manifestUrl);
    ASSERT_EQ(reply.status, 200);
    // The refused request counts as a hit too: one 503 and one 200 make 2.
    EXPECT_EQ(server.hits(kit::CrossPromoHostFake::manifestPath()), 2U);

    const auto manifest = services::crosspromo::manifest::CrossPromoManifest::fromText(reply.body);
    ASSERT_NE(manifest, nullptr) << reply.body;
    ASSERT_EQ(manifest->configurations().size(), 1U);
    const auto& configuration = *manifest->configurations()[0];
    ASSERT_EQ(configuration.widgets().size(), 1U);
    const auto& widget = *configuration.widgets()[0];
    EXPECT_EQ(widget.assetsUrl().rfind(host + "/", 0), 0U) << widget.assetsUrl();
    EXPECT_EQ(widget.hitAreaButtonName(), "xpromo_sample_icon");
    EXPECT_EQ(widget.closeButtonName(), "xpromo_sample_close");
    ASSERT_EQ(widget.menuButtons().size(), 1U);
    EXPECT_EQ(widget.menuButtons()[0].buttonName(), "xpromo_sample_play");
    for (const auto& page : {configuration.landingPageURL(), widget.menuButtons()[0].landingUrl()}) {
        EXPECT_EQ(page.rfind(host + "/", 0), 0U) << page;
        EXPECT_EQ(get(page).status, 200) << page;
    }
    const auto assets = widget.getAssets(1);
    ASSERT_NE(assets, nullptr);
    // The file name is appended with no separator, so the manifest's assets URL has to end in a
    // slash.
    const auto layout = get(widget.assetsUrl() + assets->guiConfigName());
    EXPECT_EQ(layout.status, 200);
    EXPECT_NE(layout.body.find("<menudata>"), std::string::npos);
    ASSERT_EQ(assets->images().size(), 4U);
    for (const auto& image : assets->images()) {
        const auto picture = get(widget.assetsUrl() + image->fileName());
        EXPECT_EQ(picture.status, 200) << image->fileName();
        EXPECT_EQ(picture.body, fakes.crossPromoHost().file(image->fileName())) << image->fileName();
        // A PNG: the signature, then the header chunk with the size.
        ASSERT_GT(picture.body.size(), 24U) << image->fileName();
        // Byte 0 of a PNG signature is not a letter, so the name sits in bytes 1 to 3. The size
        // check before it covers 8 bytes of signature, 4 of chunk length, 4 of chunk type and 8 of
        // width and height, 24 in all.
        EXPECT_EQ(picture.body.substr(1, 3), "PNG") << image->fileName();
    }
    // An unknown file must be refused, otherwise the 200 answers above would prove nothing about
    // the names.
    EXPECT_EQ(get(widget.assetsUrl() + "missing.png").status, 404);
}

}  // namespace
